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
    }
    return sale_.region();
}

void Niveau::rendu(const QRegion& zone)
{
    for (const QRect& r : zone)
        sale_.retirer(r);
}

}  // namespace pravik
