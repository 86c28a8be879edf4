// The selection operations of a drawing: copying the selected pixels out
// and clearing them from the paint layers.
#include <QRgb>

#include "modele/Pravik.h"
#include "selection/Masque.h"

#include "plateforme/Peintre.h"
#include "raster/Raster.h"
#include "rendu/Rendu.h"

namespace moteur {

namespace {

// Each premultiplied pixel scaled by the mask sample over it (all four bytes,
// so the colour stays and the alpha follows the coverage).
void ponderer(QImage& image, const QImage& gris, const Rectangle& r)
{
    const int h = image.height();
    for (int y = int(r.y); y < int(r.maxY()); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(h - 1 - y));
        const uchar* echantillons = gris.constScanLine(h - 1 - y);
        for (int x = int(r.x); x < int(r.maxX()); ++x) {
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
    QImage image = contexteBitmap(l, h);
    const Ressources seules{taille(), images, std::nullopt, std::nullopt};
    {
        Peintre peintre(image);
        for (const Element& e : elements) {
            if (const CalquePtr calque = e.calque()) {
                if (!calque->visible())
                    continue;
                peintre.sauver();
                peintre.alpha(calque->opacite());
                peintre.dessinerImage(calque->image(), Rectangle(0, 0, l, h));
                peintre.restaurer();
            } else if (e.objet()->genre == Genre::image) {
                Rendu::tracer(*e.objet(), peintre, seules);
            }
        }
    }
    ponderer(image, enGris(masque.image, l, h), r);
    return extraire(image, int(r.x), int(r.y), int(r.largeur), int(r.hauteur));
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
    std::vector<std::pair<CalquePtr, RetouchePtr>> retouches;
    for (const CalquePtr& calque : calques())
        retouches.emplace_back(calque, calque->poser(tampon, masque.zone, ModeFusion::destinationHors));
    return retouches;
}

}  // namespace moteur
