#include "engine/affichage/Reductions.h"

#include <QColorSpace>
#include <algorithm>

namespace moteur {

namespace {

// Whether averaging a pixel's bytes averages its colour: 8-bit channels,
// premultiplied or without alpha.
bool moyennable(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

// The average of four pixels, channel by channel, rounded: the channels are
// summed two at a time in 16-bit lanes, which four bytes cannot overflow.
inline quint32 moyenne(quint32 a, quint32 b, quint32 c, quint32 d)
{
    constexpr quint32 paires = 0x00FF00FF;
    const quint32 pairs = (a & paires) + (b & paires) + (c & paires) + (d & paires) + 0x00020002;
    const quint32 impairs =
        ((a >> 8) & paires) + ((b >> 8) & paires) + ((c >> 8) & paires) + ((d >> 8) & paires) + 0x00020002;
    return ((pairs >> 2) & paires) | (((impairs >> 2) & paires) << 8);
}

// `image` halved, an odd last row or column averaged with itself.
QImage moitie(const QImage& image)
{
    const int largeur = image.width(), hauteur = image.height();
    QImage resultat((largeur + 1) / 2, (hauteur + 1) / 2, image.format());
    for (int y = 0; y < resultat.height(); ++y) {
        const auto* haut = reinterpret_cast<const quint32*>(image.constScanLine(2 * y));
        const auto* bas = reinterpret_cast<const quint32*>(image.constScanLine(std::min(2 * y + 1, hauteur - 1)));
        auto* ligne = reinterpret_cast<quint32*>(resultat.scanLine(y));
        const int paires = largeur / 2;
        for (int x = 0; x < paires; ++x)
            ligne[x] = moyenne(haut[2 * x], haut[2 * x + 1], bas[2 * x], bas[2 * x + 1]);
        if (largeur % 2)
            ligne[paires] = moyenne(haut[largeur - 1], haut[largeur - 1], bas[largeur - 1], bas[largeur - 1]);
    }
    resultat.setColorSpace(image.colorSpace());
    return resultat;
}

}  // namespace

QImage Reductions::niveau(const QImage& image, int niveau) const
{
    if (!moyennable(image.format()) || image.isNull())
        return image;
    const std::lock_guard verrou(verrou_);
    if (cle_ != image.cacheKey()) {
        niveaux_.clear();
        cle_ = image.cacheKey();
    }
    const int fois = std::max(niveau, 1);
    while (int(niveaux_.size()) < fois)
        niveaux_.push_back(moitie(niveaux_.empty() ? image : niveaux_.back()));
    return niveaux_[fois - 1];
}

}  // namespace moteur
