#include "engine/affichage/Reductions.h"

#include <QColorSpace>
#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
// The pixels `ligne[x]` for x in [0, fin), fin a multiple of 4, from the
// rows `haut` and `bas`, as moyenne does, four at a time: the channels are
// widened to 16 bits, where the four summed with the rounding cannot overflow.
void moyennesParQuatre(const quint32* haut, const quint32* bas, quint32* ligne, int fin)
{
    const __m128i zero = _mm_setzero_si128(), deux = _mm_set1_epi16(2);
    // Two pixels (a pair of a row) over their two lower neighbours, summed per
    // channel in the 16-bit lanes of the lower and upper halves.
    const auto sommes = [&](const quint32* h, const quint32* b, __m128i& paires01, __m128i& paires23) {
        const __m128i dessus = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h));
        const __m128i dessous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        paires01 = _mm_add_epi16(_mm_unpacklo_epi8(dessus, zero), _mm_unpacklo_epi8(dessous, zero));
        paires23 = _mm_add_epi16(_mm_unpackhi_epi8(dessus, zero), _mm_unpackhi_epi8(dessous, zero));
    };
    for (int x = 0; x < fin; x += 4) {
        __m128i a, b, c, d;  // source pixels 0–1, 2–3, 4–5, 6–7, each as two columns
        sommes(haut + 2 * x, bas + 2 * x, a, b);
        sommes(haut + 2 * x + 4, bas + 2 * x + 4, c, d);
        const __m128i gauche = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
        const __m128i droite = _mm_add_epi16(_mm_unpacklo_epi64(c, d), _mm_unpackhi_epi64(c, d));
        const __m128i moyennes = _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(gauche, deux), 2),
                                                  _mm_srli_epi16(_mm_add_epi16(droite, deux), 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(ligne + x), moyennes);
    }
}
#endif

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
        int x = 0;
#ifdef __SSE2__
        x = paires / 4 * 4;
        moyennesParQuatre(haut, bas, ligne, x);
#endif
        for (; x < paires; ++x)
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
