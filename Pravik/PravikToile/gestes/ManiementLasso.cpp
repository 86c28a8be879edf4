/*
 * Gathers pointer positions into a free-hand outline, animated during the drag and turned into a
 * mask at the release. points_ holds a value only while an outline is being made; valider and
 * abandonner both empty it, so a late drag or release does nothing.
 */
#include "Pravik/PravikToile/gestes/ManiementLasso.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"

namespace pravik {

void ManiementLasso::commencer(const Pointeur& pointeur) { points_ = std::vector<QPointF>{pointeur.point}; }

void ManiementLasso::tracer(const Pointeur& pointeur)
{
    if (!points_)
        return;
    points_->push_back(pointeur.point);
    toile_.zone().animerFourmis(polyligne(*points_));
}

void ManiementLasso::valider()
{
    const auto points = std::exchange(points_, std::nullopt);
    if (!points)
        return;
    // A press and two drags make 3 points, too few for an outline: the zone is then emptied, as it
    // is after a plain click.
    if (points->size() < 4)
        return toile_.zone().definirMasque(std::nullopt);
    QPainterPath chemin = polyligne(*points);
    chemin.closeSubpath();
    toile_.zone().definirMasque(moteur::Masque::forme(chemin, toile_.pravik().taille()));
}

bool ManiementLasso::abandonner()
{
    if (!std::exchange(points_, std::nullopt))
        return false;
    remontrerZone();
    return true;
}

Geste ManiementLasso::gesteEnCours() const
{
    if (points_)
        return geste::Lasso{};
    return geste::Aucun{};
}

}  // namespace pravik
