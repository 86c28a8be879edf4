/*
 * Takes the base object made by ManiementCreation and adds the settings that suit the tool at
 * hand. Dashes are considered for the four shapes, double points for the arrow alone and filling
 * for the two closed shapes.
 */
#include "Pravik/PravikToile/gestes/ManiementForme.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/outils/Atelier.h"

namespace pravik {

namespace {

// Optional flags are stored only when set.
std::optional<bool> siActif(bool actif) { return actif ? std::optional<bool>(true) : std::nullopt; }

}  // namespace

moteur::Objet ManiementForme::nouvelObjet(QPointF point) const
{
    const Atelier& atelier = toile_.atelier();
    moteur::Objet o = ManiementCreation::nouvelObjet(point);
    o.pointilles = siActif(atelier.pointilles());
    if (fiche_.outil == Outil::fleche)
        o.deuxPointes = siActif(atelier.deuxPointes());
    // Unlike the flags set through siActif, plein is assigned even when the setting is false.
    if (fiche_.outil == Outil::cadre || fiche_.outil == Outil::ellipse)
        o.plein = atelier.plein();
    return o;
}

}  // namespace pravik
