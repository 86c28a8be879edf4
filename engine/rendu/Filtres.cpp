#include "engine/rendu/Filtres.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"

namespace moteur::Rendu {

namespace {

// One box blur of radius r along a line of n elements of k bytes each
// (element i at de + i × pasDe), every byte an independent channel, the edge
// elements repeated beyond the ends. A running sum makes the cost independent
// of r. Both passes feed it wide elements (a pixel of every row or column of
// a band side by side) so that the inner loop is long and vectorised.
void boite(const std::uint8_t* de, std::size_t pasDe, std::uint8_t* vers, std::size_t pasVers, int n, int k, int r,
           std::vector<std::int32_t>& sommes)
{
    const float inverse = 1.0f / float(2 * r + 1);
    auto element = [&](int i) { return de + std::size_t(std::clamp(i, 0, n - 1)) * pasDe; };
    sommes.assign(std::size_t(k), 0);
    for (int i = -r; i <= r; ++i) {
        const std::uint8_t* e = element(i);
        for (int c = 0; c < k; ++c)
            sommes[std::size_t(c)] += e[c];
    }
    std::int32_t* __restrict somme = sommes.data();
    for (int x = 0; x < n; ++x) {
        std::uint8_t* __restrict sortie = vers + std::size_t(x) * pasVers;
        const std::uint8_t* __restrict entrant = element(x + r + 1);
        const std::uint8_t* __restrict sortant = element(x - r);
        for (int c = 0; c < k; ++c) {
            const std::int32_t v = somme[c];
            sortie[c] = std::uint8_t(float(v) * inverse + 0.5f);
            somme[c] = v + entrant[c] - sortant[c];
        }
    }
}

// The three boxes along every row. Rows go by bands whose pixels are first
// interleaved (pixel x of every row of the band side by side), so that the
// box runs over wide contiguous elements as it does down the columns.
void flouterLignes(QImage& image, const std::array<int, 3>& rayons)
{
    constexpr int bande = 16;
    const int l = image.width(), h = image.height();
    std::uint8_t* pixels = image.bits();  // detached once, before the threads start
    const std::size_t pas = std::size_t(image.bytesPerLine());
    enParallele((h + bande - 1) / bande, [&](int debut, int fin) {
        std::vector<std::uint32_t> a(std::size_t(l) * bande), b(a.size());
        std::vector<std::int32_t> sommes;
        for (int i = debut; i < fin; ++i) {
            const int y0 = i * bande, rangs = std::min(h, y0 + bande) - y0, k = 4 * rangs;
            for (int j = 0; j < rangs; ++j) {
                const auto* ligne = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y0 + j) * pas);
                for (int x = 0; x < l; ++x)
                    a[std::size_t(x) * std::size_t(rangs) + std::size_t(j)] = ligne[x];
            }
            auto* pa = reinterpret_cast<std::uint8_t*>(a.data());
            auto* pb = reinterpret_cast<std::uint8_t*>(b.data());
            boite(pa, std::size_t(k), pb, std::size_t(k), l, k, rayons[0], sommes);
            boite(pb, std::size_t(k), pa, std::size_t(k), l, k, rayons[1], sommes);
            boite(pa, std::size_t(k), pb, std::size_t(k), l, k, rayons[2], sommes);
            for (int j = 0; j < rangs; ++j) {
                auto* ligne = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y0 + j) * pas);
                for (int x = 0; x < l; ++x)
                    ligne[x] = b[std::size_t(x) * std::size_t(rangs) + std::size_t(j)];
            }
        }
    }, 1);
}

// The three boxes down every column, by bands of columns shared among the cores.
void flouterColonnes(QImage& image, const std::array<int, 3>& rayons)
{
    constexpr int bande = 64;
    const int h = image.height(), l = image.width();
    const std::size_t ligne = std::size_t(image.bytesPerLine());
    std::uint8_t* pixels = image.bits();
    enParallele((l + bande - 1) / bande, [&](int debut, int fin) {
        std::vector<std::uint8_t> a(std::size_t(h) * bande * 4), b(a.size());
        std::vector<std::int32_t> sommes;
        for (int i = debut; i < fin; ++i) {
            const int x0 = i * bande, k = 4 * (std::min(l, x0 + bande) - x0);
            std::uint8_t* colonnes = pixels + std::size_t(x0) * 4;
            boite(colonnes, ligne, a.data(), std::size_t(k), h, k, rayons[0], sommes);
            boite(a.data(), std::size_t(k), b.data(), std::size_t(k), h, k, rayons[1], sommes);
            boite(b.data(), std::size_t(k), colonnes, ligne, h, k, rayons[2], sommes);
        }
    }, 1);
}

}  // namespace

std::array<int, 3> rayonsBoites(double sigma)
{
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = int(std::floor(ideal));
    if (wl % 2 == 0)
        --wl;
    const int m = int(std::lround((12 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4)));
    std::array<int, 3> rayons{};
    for (int i = 0; i < n; ++i)
        rayons[std::size_t(i)] = ((i < m ? wl : wl + 2) - 1) / 2;
    return rayons;
}

QImage flouter(const QImage& image, double rayon)
{
    QImage source = imageMoteur(image);
    if (source.isNull() || !(rayon > 0))
        return source.copy();
    const auto rayons = rayonsBoites(rayon);
    QImage resultat = source.copy();
    flouterLignes(resultat, rayons);
    flouterColonnes(resultat, rayons);
    return resultat;
}

QImage pixeliser(const QImage& image, double cote)
{
    const QImage source = imageMoteur(image);
    QImage resultat = source.copy();
    if (source.isNull() || !(cote >= 1) || !std::isfinite(cote))
        return resultat;
    const int l = source.width(), h = source.height();
    // A pixel belongs to the block that covers its centre.
    auto blocs = [cote](int n) {
        std::vector<int> b(std::size_t(n) + 1);
        for (int i = 0; i < n; ++i)
            b[std::size_t(i)] = int((i + 0.5) / cote);
        b[std::size_t(n)] = b[std::size_t(n) - 1] + 1;  // end mark
        return b;
    };
    const std::vector<int> blocX = blocs(l), blocY = blocs(h);
    const int colonnes = blocX.back();
    std::vector<int> debutRangee(static_cast<std::size_t>(blocY.back()) + 1, h);
    for (int y = h - 1; y >= 0; --y)
        debutRangee[std::size_t(blocY[std::size_t(y)])] = y;
    // Rows of drawing y are memory rows h − 1 − y; the four bytes of a pixel
    // are averaged alike, whatever their order in memory.
    const std::size_t octetsLigne = std::size_t(source.bytesPerLine());
    const std::uint8_t* de = source.constBits();
    std::uint8_t* vers = resultat.bits();
    auto ligne = [&](auto* base, int y) { return base + std::size_t(h - 1 - y) * octetsLigne; };
    enParallele(int(debutRangee.size()) - 1, [&](int debut, int fin) {
        std::vector<std::array<std::uint64_t, 5>> sommes(static_cast<std::size_t>(colonnes));
        std::vector<std::uint32_t> moyennes(static_cast<std::size_t>(colonnes));
        for (int rangee = debut; rangee < fin; ++rangee) {
            const int y0 = debutRangee[std::size_t(rangee)], y1 = debutRangee[std::size_t(rangee) + 1];
            std::fill(sommes.begin(), sommes.end(), std::array<std::uint64_t, 5>{});
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = ligne(de, y);
                for (int x = 0; x < l; ++x, p += 4) {
                    auto& somme = sommes[std::size_t(blocX[std::size_t(x)])];
                    somme[0] += p[0], somme[1] += p[1], somme[2] += p[2], somme[3] += p[3], somme[4] += 1;
                }
            }
            for (std::size_t i = 0; i < sommes.size(); ++i) {
                const auto& somme = sommes[i];
                std::uint8_t octets[4];
                for (std::size_t c = 0; c < 4; ++c)
                    octets[c] = std::uint8_t((somme[c] + somme[4] / 2) / somme[4]);
                std::memcpy(&moyennes[i], octets, 4);
            }
            for (int y = y0; y < y1; ++y) {
                auto* q = reinterpret_cast<std::uint32_t*>(ligne(vers, y));
                for (int x = 0; x < l; ++x)
                    q[x] = moyennes[std::size_t(blocX[std::size_t(x)])];
            }
        }
    }, 1);
    return resultat;
}

}  // namespace moteur::Rendu
