/*
 * Converts an area of a 32-bit image in place, remembering converted colours in a fixed table that
 * successive calls share. Each row is looked up first and its misses are converted together, then
 * stored; once a row misses too often, the rows below bypass the table.
 */
#include "Pravik/toile/ConversionEcran.h"

#include <algorithm>
#include <vector>

namespace pravik {

namespace {

// Also keeps a slot still at zero from matching, since a looked-up colour has 0xff as its top
// byte.
constexpr QRgb opaque = 0xff000000u;

}  // namespace

ConversionEcran::ConversionEcran(QColorTransform transformation)
    : transformation_(std::move(transformation)),
      memoire_(std::make_unique<std::atomic<std::uint64_t>[]>(std::size_t(1) << bitsMemoire))
{
}

void ConversionEcran::convertir(QImage& image, const QRect& zone) const
{
    const QRect dedans = zone & image.rect();
    if (dedans.isEmpty())
        return;
    // Two colours may fall on one slot: the later replaces the earlier, which then simply misses.
    const auto place = [](QRgb couleur) { return std::size_t((couleur * 0x9E3779B1u) >> (32 - bitsMemoire)); };
    const int largeur = dedans.width();
    // Per row: the columns of the colours not remembered, those colours, and
    // their conversions.
    std::vector<int> colonnes(std::size_t(largeur), 0);
    std::vector<QRgb> couleurs(std::size_t(largeur), 0), converties(std::size_t(largeur), 0);
    for (int y = dedans.top(); y <= dedans.bottom(); ++y) {
        QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y)) + dedans.x();
        std::size_t n = 0;
        for (int x = 0; x < largeur; ++x) {
            // The image has no alpha: its conversion makes every pixel opaque.
            const QRgb couleur = ligne[x] | opaque;
            // Source colour (high half) and conversion (low half) share one atomic word, so
            // relaxed order suffices: threads never see a mixed pair.
            const std::uint64_t mot = memoire_[place(couleur)].load(std::memory_order_relaxed);
            if (QRgb(mot >> 32) == couleur) {
                ligne[x] = QRgb(mot);
            } else {
                colonnes[n] = x;
                couleurs[n++] = couleur;
            }
        }
        if (n == 0)
            continue;
        std::copy_n(couleurs.begin(), n, converties.begin());
        convertirDirectement(converties.data(), int(n), 1, qsizetype(n) * 4);
        for (std::size_t i = 0; i < n; ++i) {
            ligne[colonnes[i]] = converties[i];
            memoire_[place(couleurs[i])].store(std::uint64_t(couleurs[i]) << 32 | converties[i],
                                               std::memory_order_relaxed);
        }
        // Of 100 columns, 51 misses switch to direct conversion, 50 do not; a new colour repeated
        // in the row counts each time.
        if (2 * n > std::size_t(largeur) && y < dedans.bottom()) {
            convertirDirectement(reinterpret_cast<QRgb*>(image.scanLine(y + 1)) + dedans.x(), largeur,
                                 dedans.bottom() - y, image.bytesPerLine());
            return;
        }
    }
}

void ConversionEcran::convertirDirectement(QRgb* pixels, int largeur, int hauteur, qsizetype octetsParLigne) const
{
    // Wraps the caller's memory without copying, so the transform writes straight into it.
    QImage morceau(reinterpret_cast<uchar*>(pixels), largeur, hauteur, octetsParLigne, QImage::Format_RGB32);
    morceau.applyColorTransform(transformation_);
}

}  // namespace pravik
