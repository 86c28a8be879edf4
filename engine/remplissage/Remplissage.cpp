#include "remplissage/Remplissage.h"

#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "raster/Raster.h"

namespace moteur {

namespace {

// The filled pixels, one byte each in memory order (row 0 at the top), and
// their inclusive bounding box in columns and memory rows.
struct Region {
    std::vector<std::uint8_t> rempli;
    int largeur = 0, hauteur = 0;
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;

    bool en(int c, int r) const { return rempli[std::size_t(r) * std::size_t(largeur) + std::size_t(c)] != 0; }
};

// Whether a pixel lies within the tolerance of the seed, one table per channel
// so that each test is four lookups whatever the memory order.
class Gabarit {
public:
    Gabarit(QRgb graine, int tolerance)
    {
        const int canaux[4] = {qBlue(graine), qGreen(graine), qRed(graine), qAlpha(graine)};
        for (int k = 0; k < 4; ++k)
            for (int v = 0; v < 256; ++v)
                tables_[k][v] = std::abs(v - canaux[k]) <= tolerance;
    }
    bool accepte(QRgb p) const
    {
        return tables_[0][qBlue(p)] & tables_[1][qGreen(p)] & tables_[2][qRed(p)] & tables_[3][qAlpha(p)];
    }

private:
    std::array<std::array<std::uint8_t, 256>, 4> tables_{};
};

// Scanline fill with an explicit stack: one entry per run of matching pixels
// in a neighbouring row, never one per pixel.
std::optional<Region> inonder(const QImage& source, QPointF depuis, int tolerance)
{
    if (source.isNull() || !std::isfinite(depuis.x()) || !std::isfinite(depuis.y()))
        return std::nullopt;
    const int l = source.width(), h = source.height();
    const double colonne = std::trunc(depuis.x()), rangee = h - 1 - std::trunc(depuis.y());
    if (colonne < 0 || colonne > l - 1 || rangee < 0 || rangee > h - 1)
        return std::nullopt;
    const QImage image = imageMoteur(source);
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constBits());
    const std::size_t pas = std::size_t(image.bytesPerLine()) / sizeof(QRgb);
    const auto pixel = [&](int c, int r) { return pixels[std::size_t(r) * pas + std::size_t(c)]; };

    Region region;
    region.largeur = l;
    region.hauteur = h;
    region.rempli.assign(std::size_t(l) * std::size_t(h), 0);
    const int cg = int(colonne), rg = int(rangee);
    region.c0 = region.c1 = cg;
    region.r0 = region.r1 = rg;
    const Gabarit gabarit(pixel(cg, rg), tolerance);
    const auto libre = [&](int c, int r) { return !region.en(c, r) && gabarit.accepte(pixel(c, r)); };

    std::vector<std::pair<int, int>> pile{{cg, rg}};
    while (!pile.empty()) {
        const auto [c, r] = pile.back();
        pile.pop_back();
        if (!libre(c, r))
            continue;
        int debut = c, fin = c;
        while (debut > 0 && libre(debut - 1, r))
            --debut;
        while (fin < l - 1 && libre(fin + 1, r))
            ++fin;
        std::fill_n(region.rempli.begin() + std::ptrdiff_t(std::size_t(r) * std::size_t(l) + std::size_t(debut)),
                    fin - debut + 1, std::uint8_t(1));
        region.c0 = std::min(region.c0, debut);
        region.c1 = std::max(region.c1, fin);
        region.r0 = std::min(region.r0, r);
        region.r1 = std::max(region.r1, r);
        for (const int voisine : {r - 1, r + 1}) {
            if (voisine < 0 || voisine >= h)
                continue;
            for (int x = debut; x <= fin; ++x) {
                if (!libre(x, voisine))
                    continue;
                pile.emplace_back(x, voisine);
                while (x + 1 <= fin && gabarit.accepte(pixel(x + 1, voisine)))
                    ++x;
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
    QImage gris = toileGrise(region->largeur, region->hauteur);
    for (int r = region->r0; r <= region->r1; ++r) {
        uchar* ligne = gris.scanLine(r);
        for (int c = region->c0; c <= region->c1; ++c)
            if (region->en(c, r))
                ligne[c] = 255;
    }
    const Rectangle zone(region->c0, region->hauteur - 1 - region->r1, region->c1 - region->c0 + 1,
                         region->r1 - region->r0 + 1);
    return Masque{gris, zone};
}

std::optional<Piece> remplir(const QImage& image, QPointF depuis, const Teinte& couleur, int tolerance)
{
    const auto region = inonder(image, depuis, tolerance);
    if (!region)
        return std::nullopt;
    const int l = region->largeur, h = region->hauteur;
    QImage resultat = contexteBitmap(l, h);
    const QRgb teinte = octets(couleur);
    const int c0 = std::max(0, region->c0 - 1), c1 = std::min(l - 1, region->c1 + 1);
    const int r0 = std::max(0, region->r0 - 1), r1 = std::min(h - 1, region->r1 + 1);
    for (int r = r0; r <= r1; ++r) {
        auto* ligne = reinterpret_cast<QRgb*>(resultat.scanLine(r));
        for (int c = c0; c <= c1; ++c) {
            const bool touche = region->en(c, r) || (c > 0 && region->en(c - 1, r)) ||
                                (c < l - 1 && region->en(c + 1, r)) || (r > 0 && region->en(c, r - 1)) ||
                                (r < h - 1 && region->en(c, r + 1));
            if (touche)
                ligne[c] = teinte;
        }
    }
    const Rectangle zone(c0, (h - 1) - r1, region->c1 - region->c0 + 3, region->r1 - region->r0 + 3);
    return Piece{resultat, zone};
}

}  // namespace Remplissage

}  // namespace moteur
