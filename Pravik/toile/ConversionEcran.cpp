#include "toile/ConversionEcran.h"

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
    std::vector<int> colonnes;  // of the colours not remembered
    std::vector<QRgb> couleurs, converties;  // those colours, and their conversions
    colonnes.reserve(std::size_t(largeur));
    couleurs.reserve(std::size_t(largeur));
    converties.reserve(std::size_t(largeur));
    for (int y = dedans.top(); y <= dedans.bottom(); ++y) {
        QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y)) + dedans.x();
        colonnes.clear();
        couleurs.clear();
        for (int x = 0; x < largeur; ++x) {
            // The image has no alpha: its conversion makes every pixel opaque.
            const QRgb couleur = ligne[x] | opaque;
            const std::uint64_t mot = memoire_[place(couleur)].load(std::memory_order_relaxed);
            if (QRgb(mot >> 32) == couleur) {
                ligne[x] = QRgb(mot);
            } else {
                colonnes.push_back(x);
                couleurs.push_back(couleur);
            }
        }
        if (couleurs.empty())
            continue;
        converties.assign(couleurs.begin(), couleurs.end());
        convertirDirectement(converties.data(), int(converties.size()), 1, qsizetype(converties.size()) * 4);
        for (std::size_t i = 0; i < converties.size(); ++i) {
            ligne[colonnes[i]] = converties[i];
            memoire_[place(couleurs[i])].store(std::uint64_t(couleurs[i]) << 32 | converties[i],
                                               std::memory_order_relaxed);
        }
        if (2 * couleurs.size() > std::size_t(largeur) && y < dedans.bottom()) {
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
