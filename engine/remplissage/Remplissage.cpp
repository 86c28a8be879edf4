#include "engine/remplissage/Remplissage.h"

#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"

namespace moteur {

namespace {

// The filled pixels as a grey raster (255 filled, 0 not), and their inclusive
// bounding box in columns and memory rows (row 0 at the top). The raster is
// fresh memory, zeros until written, and a row is read only once something
// was written there: a fresh page read first gets the system's shared page
// of zeros, then is faulted in again, flushing every core's address cache,
// when the fill writes it.
struct Region {
    QImage rempli;
    std::vector<bool> ecrites = std::vector<bool>(std::size_t(rempli.height()));
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;

    // Row `r`, or null while it holds only zeros.
    const uchar* rangee(int r) const { return ecrites[std::size_t(r)] ? rempli.constScanLine(r) : nullptr; }
    bool en(int c, int r) const
    {
        const uchar* octets = rangee(r);
        return octets && octets[c] != 0;
    }
    void remplir(int r, int debut, int fin)
    {
        ecrites[std::size_t(r)] = true;
        std::memset(rempli.scanLine(r) + debut, 255, std::size_t(fin - debut + 1));
    }
};

// The first index from i to fin whose byte is 0, or fin + 1.
int prochainZero(const uchar* octets, int i, int fin)
{
#ifdef __SSE2__
    for (; i + 15 <= fin; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(octets + i));
        if (const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())); bits != 0)
            return i + __builtin_ctz(unsigned(bits));
    }
#endif
    while (i <= fin && octets[i] != 0)
        ++i;
    return i;
}

// dest[i] |= source[i] for the n first bytes.
void ouOctets(uchar* dest, const uchar* source, int n)
{
    int i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        auto* d = reinterpret_cast<__m128i*>(dest + i);
        _mm_storeu_si128(d, _mm_or_si128(_mm_loadu_si128(d),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i))));
    }
#endif
    for (; i < n; ++i)
        dest[i] |= source[i];
}

// Which pixels lie within the tolerance of the seed, and where runs of them
// start and end along a row. Runs are found four pixels at a time where SSE2
// is there; a table per channel answers for single pixels.
class Gabarit {
public:
    Gabarit(QRgb graine, int tolerance) : aucun_(tolerance < 0)
    {
        const int canaux[4] = {qBlue(graine), qGreen(graine), qRed(graine), qAlpha(graine)};
        for (int k = 0; k < 4; ++k)
            for (int v = 0; v < 256; ++v)
                tables_[k][v] = std::abs(v - canaux[k]) <= tolerance;
#ifdef __SSE2__
        graine_ = _mm_set1_epi32(int(graine));
        tolerance_ = _mm_set1_epi8(char(std::clamp(tolerance, 0, 255)));
#endif
    }

    bool accepte(QRgb p) const
    {
        return tables_[0][qBlue(p)] & tables_[1][qGreen(p)] & tables_[2][qRed(p)] & tables_[3][qAlpha(p)];
    }

    // The first column from c to fin whose pixel does not match, or fin + 1.
    int finAccord(const QRgb* ligne, int c, int fin) const
    {
#ifdef __SSE2__
        for (; !aucun_ && c + 3 <= fin; c += 4)
            if (const int bits = accords4(ligne + c); bits != 0xF)
                return c + __builtin_ctz(~bits & 0xF);
#endif
        while (c <= fin && accepte(ligne[c]))
            ++c;
        return c;
    }

    // The first column from c to fin whose pixel matches, or fin + 1.
    int prochainAccord(const QRgb* ligne, int c, int fin) const
    {
#ifdef __SSE2__
        for (; !aucun_ && c + 3 <= fin; c += 4)
            if (const int bits = accords4(ligne + c); bits != 0)
                return c + __builtin_ctz(bits);
#endif
        while (c <= fin && !accepte(ligne[c]))
            ++c;
        return c;
    }

    // The first column of the run of matching pixels that ends just before c.
    int debutAccord(const QRgb* ligne, int c) const
    {
#ifdef __SSE2__
        for (; !aucun_ && c >= 4; c -= 4)
            if (const int bits = accords4(ligne + c - 4); bits != 0xF)
                return c - 4 + (31 - __builtin_clz(~bits & 0xF)) + 1;
#endif
        while (c > 0 && accepte(ligne[c - 1]))
            --c;
        return c;
    }

private:
#ifdef __SSE2__
    // Bit i set when pixel i of the four matches: every byte's distance to the
    // seed's, taken with saturating differences, within the tolerance.
    int accords4(const QRgb* p) const
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ecart = _mm_or_si128(_mm_subs_epu8(v, graine_), _mm_subs_epu8(graine_, v));
        const __m128i octetsBons = _mm_cmpeq_epi8(_mm_subs_epu8(ecart, tolerance_), _mm_setzero_si128());
        const __m128i pixelsBons = _mm_cmpeq_epi32(octetsBons, _mm_set1_epi32(-1));
        return _mm_movemask_ps(_mm_castsi128_ps(pixelsBons));
    }
    __m128i graine_;
    __m128i tolerance_;
#endif
    bool aucun_;  // a negative tolerance matches nothing, not even the seed
    std::array<std::array<std::uint8_t, 256>, 4> tables_{};
};

// Scanline fill with an explicit stack: one entry per run of matching pixels
// in a neighbouring row, never one per pixel. Every span is a maximal run of
// matching pixels, so a run is either wholly filled or not at all.
std::optional<Region> inonder(const QImage& source, QPointF depuis, int tolerance)
{
    if (source.isNull() || !std::isfinite(depuis.x()) || !std::isfinite(depuis.y()))
        return std::nullopt;
    const int l = source.width(), h = source.height();
    const double colonne = std::trunc(depuis.x()), rangee = h - 1 - std::trunc(depuis.y());
    if (colonne < 0 || colonne > l - 1 || rangee < 0 || rangee > h - 1)
        return std::nullopt;
    const QImage image = imageMoteur(source);
    const auto ligne = [&](int r) { return reinterpret_cast<const QRgb*>(image.constScanLine(r)); };

    Region region{toileGrise(l, h)};
    const int cg = int(colonne), rg = int(rangee);
    region.c0 = region.c1 = cg;
    region.r0 = region.r1 = rg;
    const Gabarit gabarit(ligne(rg)[cg], tolerance);

    std::vector<std::pair<int, int>> pile{{cg, rg}};
    while (!pile.empty()) {
        const auto [c, r] = pile.back();
        pile.pop_back();
        const QRgb* pixels = ligne(r);
        if (region.en(c, r) || !gabarit.accepte(pixels[c]))
            continue;
        const int debut = gabarit.debutAccord(pixels, c);
        const int fin = gabarit.finAccord(pixels, c + 1, l - 1) - 1;
        region.remplir(r, debut, fin);
        region.c0 = std::min(region.c0, debut);
        region.c1 = std::max(region.c1, fin);
        region.r0 = std::min(region.r0, r);
        region.r1 = std::max(region.r1, r);
        for (const int voisine : {r - 1, r + 1}) {
            if (voisine < 0 || voisine >= h)
                continue;
            // Filled runs are skipped whole; each unfilled run of matching
            // pixels is pushed once, at its first pixel within the span.
            const QRgb* autres = ligne(voisine);
            const uchar* remplis = region.rangee(voisine);
            for (int x = debut;;) {
                if (remplis)
                    x = prochainZero(remplis, x, fin);
                x = gabarit.prochainAccord(autres, x, fin);
                if (x > fin)
                    break;
                if (!remplis || !remplis[x]) {
                    pile.emplace_back(x, voisine);
                    x = gabarit.finAccord(autres, x + 1, fin);
                }
            }
        }
    }
    return region;
}

// The fill colour as premultiplied bytes. Components outside 0...1 (wide-gamut
// or over-bright colours) are clamped first: converted as they are they would
// wrap around in a byte and paint a wrong colour.
QRgb octets(const Teinte& couleur)
{
    const auto borne = [](double c) { return std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 0.0; };
    const double a = borne(couleur.a);
    const auto octet = [a](double c) { return int(c * a * 255); };
    return qRgba(octet(borne(couleur.r)), octet(borne(couleur.v)), octet(borne(couleur.b)), int(a * 255));
}

}  // namespace

namespace Remplissage {

std::optional<Masque> masque(const QImage& image, QPointF depuis, int tolerance)
{
    const auto region = inonder(image, depuis, tolerance);
    if (!region)
        return std::nullopt;
    const int h = region->rempli.height();
    const Rectangle zone(region->c0, h - 1 - region->r1, region->c1 - region->c0 + 1, region->r1 - region->r0 + 1);
    return Masque{region->rempli, zone};
}

std::optional<Piece> remplir(const QImage& image, QPointF depuis, const Teinte& couleur, int tolerance)
{
    const auto region = inonder(image, depuis, tolerance);
    if (!region)
        return std::nullopt;
    const QImage& rempli = region->rempli;
    const int l = rempli.width(), h = rempli.height();
    QImage resultat = contexteBitmap(l, h);
    const QRgb teinte = octets(couleur);
    const int c0 = std::max(0, region->c0 - 1), c1 = std::min(l - 1, region->c1 + 1);
    const int r0 = std::max(0, region->r0 - 1), r1 = std::min(h - 1, region->r1 + 1);
    // Per row: whether the pixel itself or one of its four neighbours is
    // filled. Rows are independent: bands of them are written in parallel.
    const int gauche = std::max(c0, 1), droite = std::min(c1, l - 2);
    uchar* pixels = resultat.bits();  // detached once, before the threads start
    const qsizetype pas = resultat.bytesPerLine();
    enParallele(r1 - r0 + 1, [&](int debut, int fin) {
        std::vector<uchar> touche(static_cast<std::size_t>(l));
        for (int r = r0 + debut; r < r0 + fin; ++r) {
            const uchar* ici = rempli.constScanLine(r);
            std::copy(ici + c0, ici + c1 + 1, touche.begin() + c0);
            ouOctets(touche.data() + gauche, ici + gauche - 1, c1 - gauche + 1);
            ouOctets(touche.data() + c0, ici + c0 + 1, droite - c0 + 1);
            if (r > 0)
                ouOctets(touche.data() + c0, rempli.constScanLine(r - 1) + c0, c1 - c0 + 1);
            if (r < h - 1)
                ouOctets(touche.data() + c0, rempli.constScanLine(r + 1) + c0, c1 - c0 + 1);
            auto* ligne = reinterpret_cast<QRgb*>(pixels + r * pas);
            for (int c = c0; c <= c1; ++c)
                if (touche[std::size_t(c)])
                    ligne[c] = teinte;  // the rest is already transparent
        }
    }, 64);
    const Rectangle zone(c0, (h - 1) - r1, region->c1 - region->c0 + 3, region->r1 - region->r0 + 3);
    return Piece{resultat, zone};
}

}  // namespace Remplissage

}  // namespace moteur
