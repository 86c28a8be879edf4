#include "Pravik/PravikToile/toile/ConversionEcran.h"

#include <algorithm>
#include <vector>

namespace pravik {

namespace {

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
    const auto place = [](QRgb couleur) { return std::size_t((couleur * 0x9E3779B1u) >> (32 - bitsMemoire)); };
    const int largeur = dedans.width();
    // Per row: the columns of the colours not remembered, those colours, and
    // their conversions; kept by each thread from one area to the next, so
    // that converting the few cells of a frame allocates nothing.
    thread_local std::vector<int> colonnes;
    thread_local std::vector<QRgb> couleurs, converties;
    const auto assez = [n = std::size_t(largeur)](auto& tampon) {
        if (tampon.size() < n)
            tampon.resize(n);
    };
    assez(colonnes);
    assez(couleurs);
    assez(converties);
    for (int y = dedans.top(); y <= dedans.bottom(); ++y) {
        QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y)) + dedans.x();
        std::size_t n = 0;
        // The last colour found remembered and its conversion: runs of one
        // colour (the sheet, flat paint) skip the table, whose words are
        // scattered wide.
        QRgb source = 0, convertie = 0;
        for (int x = 0; x < largeur; ++x) {
            // The image has no alpha: its conversion makes every pixel opaque.
            const QRgb couleur = ligne[x] | opaque;
            if (couleur == source) {
                ligne[x] = convertie;
                continue;
            }
            const std::uint64_t mot = memoire_[place(couleur)].load(std::memory_order_relaxed);
            if (QRgb(mot >> 32) == couleur) {
                source = couleur;
                convertie = QRgb(mot);
                ligne[x] = convertie;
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
        if (2 * n > std::size_t(largeur) && y < dedans.bottom()) {
            convertirDirectement(reinterpret_cast<QRgb*>(image.scanLine(y + 1)) + dedans.x(), largeur,
                                 dedans.bottom() - y, image.bytesPerLine());
            return;
        }
    }
}

void ConversionEcran::convertirDirectement(QRgb* pixels, int largeur, int hauteur, qsizetype octetsParLigne) const
{
    QImage morceau(reinterpret_cast<uchar*>(pixels), largeur, hauteur, octetsParLigne, QImage::Format_RGB32);
    morceau.applyColorTransform(transformation_);
}

}  // namespace pravik
