// Reducing a paint layer to a small picture straight from its tiles.
#include "engine/composition/Reduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"

namespace moteur {

namespace {

constexpr unsigned cote = CalquePeinture::cote;

// The source pixels that one pixel of the result covers along one side:
// [debut, fin), the first and the last only in part (by `premier` and
// `dernier`; one weight when they are the same pixel).
struct Portee {
    int debut, fin;
    float premier, dernier;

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
        p.push_back({debut, fin, float(std::min(debut + 1.0, b) - a), float(b - std::max(fin - 1.0, a))});
    }
    return p;
}

// Adds a source row to the column sums of a result row, by `poids` in
// 256ths: the loops run over contiguous bytes, which the compiler turns into
// vector code.
void ajouterLigne(const std::vector<const uchar*>& tuiles, int largeur, std::uint32_t poids,
                  std::vector<std::uint32_t>& colonnes)
{
    for (std::size_t c = 0; c < tuiles.size(); ++c) {
        const uchar* octets = tuiles[c];
        std::uint32_t* s = &colonnes[c * cote * 4];
        const std::size_t n = std::min<std::size_t>(cote, std::size_t(largeur) - c * cote) * 4;
        if (poids == 256)
            for (std::size_t k = 0; k < n; ++k)
                s[k] += std::uint32_t(octets[k]) << 8;
        else
            for (std::size_t k = 0; k < n; ++k)
                s[k] += poids * octets[k];
    }
}

// A result row from the column sums of its source rows, whose weights add
// up to `poidsLignes`: each pixel the weighted sum of the columns it covers
// over the sum of the weights, rounded, no colour above the alpha (which
// rounding apart could otherwise give). Dividing by the weights as summed,
// rather than by the area they stand for, keeps an even colour exact.
void ecrireLigne(const std::vector<std::uint32_t>& sommes, const std::vector<Portee>& colonnes,
                 std::uint32_t poidsLignes, std::uint32_t* ligne)
{
    for (std::size_t i = 0; i < colonnes.size(); ++i) {
        const Portee& p = colonnes[i];
        std::array<float, 4> s{};
        float poidsColonnes = 0;
        for (int x = p.debut; x < p.fin; ++x) {
            const float poids = p.poids(x);
            poidsColonnes += poids;
            for (std::size_t k = 0; k < 4; ++k)
                s[k] += poids * float(sommes[std::size_t(x) * 4 + k]);
        }
        const float echelle = 1.f / (float(std::max(poidsLignes, 1u)) * poidsColonnes);
        std::array<std::uint32_t, 4> c{};
        for (std::size_t k = 0; k < 4; ++k)
            c[k] = std::min(255u, std::uint32_t(std::lround(s[k] * echelle)));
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
    // Rows counted from the top, as the result's memory runs. Each result
    // row sums its source rows down each column first, then across.
    enParallele(h, [&](int debut, int fin) {
        std::vector<std::uint32_t> sommes(std::size_t(W) * 4);
        std::vector<const uchar*> tuiles(parRangee);
        for (int j = debut; j < fin; ++j) {
            const Portee& rang = rangs[std::size_t(j)];
            std::fill(sommes.begin(), sommes.end(), 0);
            std::uint32_t poidsLignes = 0;
            for (int Y = rang.debut; Y < rang.fin; ++Y) {
                const int y = H - 1 - Y;  // tiles run bottom up
                const std::size_t rangee = std::size_t(unsigned(y) / cote) * parRangee;
                for (std::size_t c = 0; c < parRangee; ++c) {
                    const auto& [image, rect] = morceaux[rangee + c];
                    tuiles[c] = image.constScanLine(image.height() - 1 - (y - int(rect.y)));
                }
                const auto poids = std::uint32_t(std::lround(rang.poids(Y) * 256));
                ajouterLigne(tuiles, W, poids, sommes);
                poidsLignes += poids;
            }
            ecrireLigne(sommes, colonnes, poidsLignes, reinterpret_cast<std::uint32_t*>(sortie + j * pas));
        }
    }, 8);
    return resultat;
}

}  // namespace moteur
