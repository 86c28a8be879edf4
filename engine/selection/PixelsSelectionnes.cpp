// The selection operations of a drawing: copying the selected pixels out
// and clearing them from the paint layers.
#include <QRgb>

#include "engine/modele/Pravik.h"
#include "engine/raster/Raster.h"
#include "engine/selection/Masque.h"

namespace moteur {

namespace {

// Each premultiplied pixel of `image`, the part of the drawing in `zone`, is
// scaled by the mask sample over it (all four bytes, so the colour stays and
// the alpha follows the coverage). `gris` is the drawing's size.
void ponderer(QImage& image, const QImage& gris, const Rectangle& zone)
{
    const int x0 = int(zone.x), y0 = int(zone.y), H = gris.height();
    for (int y = 0; y < image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(image.height() - 1 - y));
        const uchar* echantillons = gris.constScanLine(H - 1 - (y0 + y)) + x0;
        for (int x = 0; x < image.width(); ++x) {
            const int s = echantillons[x];
            const QRgb p = pixels[x];
            const auto fois = [s](int c) { return (c * s + 127) / 255; };
            pixels[x] = qRgba(fois(qRed(p)), fois(qGreen(p)), fois(qBlue(p)), fois(qAlpha(p)));
        }
    }
}

}  // namespace

std::optional<QImage> Pravik::image(const Masque& masque) const
{
    const int l = int(largeur_), h = int(hauteur_);
    const Rectangle r = masque.zone.entier().intersection(Rectangle(0, 0, l, h));
    if (r.estVide())
        return std::nullopt;
    QImage image = composite(r, elements.size(), Contenu::images, bitmaps());
    ponderer(image, enGris(masque.image, l, h), r);
    return image;
}

std::vector<std::pair<CalquePtr, RetouchePtr>> Pravik::effacer(const Masque& masque)
{
    // A stamp of opaque black whose alpha is the mask's sample.
    const QImage gris = enGris(masque.image, masque.image.width(), masque.image.height());
    QImage tampon = contexteBitmap(gris.width(), gris.height());
    for (int r = 0; r < gris.height(); ++r) {
        auto* pixels = reinterpret_cast<QRgb*>(tampon.scanLine(r));
        const uchar* echantillons = gris.constScanLine(r);
        for (int c = 0; c < gris.width(); ++c)
            pixels[c] = qRgba(0, 0, 0, echantillons[c]);
    }
    // The zone bounds the samples of 128 or more, but fainter ones around it
    // (a soft edge) clear too, in proportion: the stamp is laid over every
    // sample above 0, or only those inside the tiles the zone touches would.
    const auto cadre = cadreEchantillons(gris, 1, gris.rect());
    const Rectangle zone = cadre ? Rectangle(cadre->x(), gris.height() - 1 - cadre->bottom(), cadre->width(),
                                             cadre->height())
                                 : masque.zone;
    std::vector<std::pair<CalquePtr, RetouchePtr>> retouches;
    for (const CalquePtr& calque : calques())
        retouches.emplace_back(calque, calque->poser(tampon, zone, ModeFusion::destinationHors));
    return retouches;
}

}  // namespace moteur
