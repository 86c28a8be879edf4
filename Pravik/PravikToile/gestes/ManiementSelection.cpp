#include "Pravik/PravikToile/gestes/ManiementSelection.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"
#include "engine/rendu/Bornes.h"

namespace pravik {

using moteur::Rectangle;

void ManiementSelection::presser(const Pointeur& pointeur)
{
    if (toucher(pointeur, std::nullopt))
        return;
    if (!pointeur.maj()) {
        toile_.edition().definirIdsSelection({});
        toile_.edition().mettreAJourSelection();
    }
    elastique_ = Elastique{pointeur.point, toile_.edition().idsSelection()};
}

QCursor ManiementSelection::curseur(double, double, double) const { return QCursor(Qt::ArrowCursor); }

void ManiementSelection::tracer(const Pointeur& pointeur)
{
    if (!elastique_)
        return;
    const Rectangle bande = Rectangle::entre(elastique_->depart, pointeur.point);
    // Chosen afresh at every drag, so that drawing the band back lets go of
    // what it no longer touches; what was chosen before the press stays.
    QList<QUuid> ids = elastique_->deja;
    for (const auto& element : toile_.pravik().elements) {
        const moteur::Objet* objet = element.objet();
        // Touching counts, so that a flat line is caught too.
        if (objet && !elastique_->deja.contains(objet->id) &&
            !moteur::Rendu::zoneBrute(*objet).intersection(bande).estNul())
            ids.push_back(objet->id);
    }
    toile_.edition().definirIdsSelection(ids);
    toile_.edition().mettreAJourSelection();
    const auto& contourSelection = toile_.objets().contourSelection();
    auto contour = *contourSelection->forme();
    contour.chemin.addRect(bande.versQRectF());
    contourSelection->setForme(contour);
}

void ManiementSelection::valider()
{
    if (std::exchange(elastique_, std::nullopt))
        toile_.edition().mettreAJourSelection();  // the band goes
}

bool ManiementSelection::abandonner()
{
    const auto elastique = std::exchange(elastique_, std::nullopt);
    if (!elastique)
        return false;
    toile_.edition().definirIdsSelection(elastique->deja);
    toile_.edition().mettreAJourSelection();
    return true;
}

Geste ManiementSelection::gesteEnCours() const
{
    if (elastique_)
        return geste::Elastique{};
    return geste::Aucun{};
}

}  // namespace pravik
