// Reducing a paint layer to a small picture straight from its tiles.
#include "composition/Reduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "plateforme/Parallele.h"
#include "raster/Raster.h"

namespace moteur {

namespace {

constexpr unsigned cote = CalquePeinture::cote;

// The source pixels that one pixel of the result covers along one side:
// [debut, fin), the first and the last only in part (by `premier` and
// `dernier`; one weight when they are the same pixel), `etendue` in all.
struct Portee {
    int debut, fin;
    float premier, dernier;
    float etendue;

    float poids(int x) const { return x == debut ? premier : x == fin - 1 ? dernier : 1.f; }
};

std::vector<Portee> portees(int source, int reduit)
{
    const double f = double(source) / reduit;
    std::vector<Portee> p;
    p.reserve(std::size_t(reduit));
    for (int i = 0; i < reduit; ++i) {
        const double a = i * f, b = i + 1 == reduit ? source : (i + 1) * f;
        const int debut = int(std::floor(a)), fin = std::min(source, int(std::ceil(b)));
        p.push_back({debut, fin, float(std::min(debut + 1.0, b) - a), float(b - std::max(fin - 1.0, a)), float(b - a)});
    }
    return p;
}

// One source row reduced along its length: the weighted sums of each
// channel over the pixels each result pixel covers. `tuiles` holds the row
// in each tile of its band, left to right.
void reduireLigne(const std::vector<const std::uint32_t*>& tuiles, const std::vector<Portee>& colonnes,
                  std::vector<float>& sommes)
{
    const auto pixel = [&](int x) { return tuiles[unsigned(x) / cote][unsigned(x) % cote]; };
    const auto ajouter = [](float* s, std::uint32_t p, float poids) {
        for (int c = 0; c < 4; ++c)
            s[c] += poids * float((p >> (8 * c)) & 0xffu);
    };
    for (std::size_t i = 0; i < colonnes.size(); ++i) {
        const Portee& p = colonnes[i];
        std::array<std::uint32_t, 4> entiers{};
        for (int x = p.debut + 1; x < p.fin - 1; ++x) {
            const std::uint32_t v = pixel(x);
            for (int c = 0; c < 4; ++c)
                entiers[std::size_t(c)] += (v >> (8 * c)) & 0xffu;
        }
        float* s = &sommes[i * 4];
        for (int c = 0; c < 4; ++c)
            s[c] = float(entiers[std::size_t(c)]);
        ajouter(s, pixel(p.debut), p.premier);
        if (p.fin - 1 > p.debut)
            ajouter(s, pixel(p.fin - 1), p.dernier);
    }
}

// A result row from its sums: averages rounded, no colour above the alpha
// (which rounding apart could otherwise give).
void ecrireLigne(const float* sommes, const std::vector<Portee>& colonnes, float etendue, std::uint32_t* ligne)
{
    for (std::size_t i = 0; i < colonnes.size(); ++i) {
        const float echelle = 1.f / (colonnes[i].etendue * etendue);
        std::array<std::uint32_t, 4> c{};
        for (std::size_t k = 0; k < 4; ++k)
            c[k] = std::min(255u, std::uint32_t(std::lround(sommes[i * 4 + k] * echelle)));
        const std::uint32_t alpha = c[3];
        ligne[i] = std::min(c[0], alpha) | std::min(c[1], alpha) << 8 | std::min(c[2], alpha) << 16 | alpha << 24;
    }
}

}  // namespace

QImage reduire(const std::vector<CalquePeinture::Morceau>& morceaux, QSize source, QSize taille)
{
    const int W = source.width(), H = source.height(), l = taille.width(), h = taille.height();
    QImage resultat = contexteBitmap(l, h);
    const auto colonnes = portees(W, l), rangs = portees(H, h);
    const std::size_t parRangee = (unsigned(W) + cote - 1) / cote;
    uchar* sortie = resultat.bits();  // detached once, before the threads start
    const qsizetype pas = resultat.bytesPerLine();
    // Rows counted from the top, as the result's memory runs; each band of
    // result rows reads the source rows under it once.
    enParallele(h, [&](int debut, int fin) {
        const std::size_t largeurSommes = std::size_t(l) * 4;
        std::vector<float> sommes(std::size_t(fin - debut) * largeurSommes), ligne(largeurSommes);
        std::vector<const std::uint32_t*> tuiles(parRangee);
        int premier = debut;  // the first result row still taking source rows
        for (int Y = rangs[std::size_t(debut)].debut; Y < rangs[std::size_t(fin - 1)].fin; ++Y) {
            const int y = H - 1 - Y;  // tiles run bottom up
            const std::size_t rangee = std::size_t(unsigned(y) / cote) * parRangee;
            for (std::size_t c = 0; c < parRangee; ++c) {
                const auto& [image, rect] = morceaux[rangee + c];
                tuiles[c] = reinterpret_cast<const std::uint32_t*>(
                    image.constScanLine(image.height() - 1 - (y - int(rect.y))));
            }
            reduireLigne(tuiles, colonnes, ligne);
            while (rangs[std::size_t(premier)].fin <= Y)
                ++premier;
            for (int j = premier; j < fin && rangs[std::size_t(j)].debut <= Y; ++j) {
                const float poids = rangs[std::size_t(j)].poids(Y);
                float* s = &sommes[std::size_t(j - debut) * largeurSommes];
                for (std::size_t k = 0; k < largeurSommes; ++k)
                    s[k] += poids * ligne[k];
            }
        }
        for (int j = debut; j < fin; ++j)
            ecrireLigne(&sommes[std::size_t(j - debut) * largeurSommes], colonnes, rangs[std::size_t(j)].etendue,
                        reinterpret_cast<std::uint32_t*>(sortie + j * pas));
    }, 8);
    return resultat;
}

}  // namespace moteur
