#include "engine/detourage/Detourage.h"

#include "engine/detourage/SegmenteurReseau.h"

#include <QThreadPool>
#include <mutex>

namespace moteur {

std::optional<Masque> detourer(const QImage& image, Segmenteur& segmenteur)
{
    if (image.isNull())
        return std::nullopt;
    const auto gris = segmenteur.premierPlan(image);
    if (!gris)
        return std::nullopt;
    // The mask must match the picture pixel for pixel.
    return Masque::depuisGris(enGris(*gris, image.width(), image.height()));
}

std::optional<Masque> Pravik::detourer(Segmenteur& segmenteur) const
{
    return moteur::detourer(imageSousMasques(), segmenteur);
}

std::optional<Masque> Pravik::detourer() const { return detourer(segmenteurSysteme()); }

namespace {

SegmenteurReseau& reseauSysteme()
{
    static SegmenteurReseau segmenteur;
    return segmenteur;
}

}  // namespace

Segmenteur& segmenteurSysteme() { return reseauSysteme(); }

void preparerDetourage()
{
    static std::once_flag lancee;
    // QCoreApplication waits for the pool's work when it ends.
    std::call_once(lancee, [] { QThreadPool::globalInstance()->start([] { reseauSysteme().preparer(); }); });
}

}  // namespace moteur
