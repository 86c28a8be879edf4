#include "Pravik/PravikToile/toile/Niveau.h"

#include "engine/raster/Raster.h"

namespace pravik {

QRegion Niveau::preparer(const QImage& modele)
{
    if (image_.size() != modele.size() || image_.format() != modele.format()) {
        // Like the display image, from the engine's reserve of large rasters.
        image_ = moteur::rasterAEcrire(modele.width(), modele.height(), modele.format());
        sale_.redimensionner(modele.size());
        sale_.toutAjouter();
        return sale_.region();
    }
    QRegion aRendre = sale_.region();
    // Shared with the level it was copied from: the pixels are its own before
    // they are written, taken from the engine's reserve rather than left to
    // QImage, whose copy faults in fresh pages; copied only when some of
    // them are kept.
    if (!image_.isDetached())
        image_ = (QRegion(image_.rect()) - aRendre).isEmpty()
                     ? moteur::rasterAEcrire(image_.width(), image_.height(), image_.format())
                     : moteur::copieDetachee(image_);
    return aRendre;
}

void Niveau::rendu(const QRegion& zone)
{
    for (const QRect& r : zone)
        sale_.retirer(r);
}

}  // namespace pravik
