/*
 * Keeps an image matching a model's size and format: `preparer` returns what needs rendering, and
 * `rendu` strikes it off once drawn.
 */
#include "Pravik/toile/Niveau.h"

namespace pravik {

QRegion Niveau::preparer(const QImage& modele)
{
    if (image_.size() != modele.size() || image_.format() != modele.format()) {
        // The new pixels are uninitialised, hence all marked.
        image_ = QImage(modele.size(), modele.format());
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
