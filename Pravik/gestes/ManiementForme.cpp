/*
 * Completes the object begun by ManiementCreation with the current options of the Atelier,
 * according to the tool: two arrowheads for the arrow, filling for the frame and the ellipse,
 * dashes for all.
 */
#include "Pravik/gestes/ManiementForme.h"

#include "Pravik/gestes/ContexteToile.h"
#include "Pravik/outils/Atelier.h"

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
    if (outil_ == Outil::fleche)
        o.deuxPointes = siActif(atelier.deuxPointes());
    // Unlike the flags above, plein is copied as it is, without siActif.
    if (outil_ == Outil::cadre || outil_ == Outil::ellipse)
        o.plein = atelier.plein();
    return o;
}

}  // namespace pravik
