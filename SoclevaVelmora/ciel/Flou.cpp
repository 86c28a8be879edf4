#include "SoclevaVelmora/ciel/Flou.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace socleva {

namespace {

// Box widths whose three passes approach a Gaussian of `sigma`.
std::vector<int> boites(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int bas = int(std::floor(ideal));
    if (bas % 2 == 0)
        --bas;
    const int haut = bas + 2;
    const int m = int(std::lround((12 * sigma * sigma - 3 * bas * bas - 12 * bas - 9) / (-4.0 * bas - 4)));
    std::vector<int> tailles;
    for (int i = 0; i < 3; ++i)
        tailles.push_back(i < m ? bas : haut);
    return tailles;
}

// The mean of `taille` values summing to `somme`, rounded to the nearest:
// `taille` is odd, so no mean falls half-way.
std::uint8_t moyenne(int somme, int taille) { return std::uint8_t((2 * somme + taille) / (2 * taille)); }

// One box pass along a row of `n` pixels of `canaux` bytes, zero outside.
void passeLigne(const std::uint8_t* src, std::uint8_t* dst, int n, int canaux, int rayon)
{
    const int taille = 2 * rayon + 1;
    for (int c = 0; c < canaux; ++c) {
        int somme = 0;
        for (int i = 0; i <= std::min(rayon, n - 1); ++i)
            somme += src[i * canaux + c];
        for (int i = 0; i < n; ++i) {
            dst[i * canaux + c] = moyenne(somme, taille);
            const int entre = i + rayon + 1, sort = i - rayon;
            if (entre < n)
                somme += src[entre * canaux + c];
            if (sort >= 0)
                somme -= src[sort * canaux + c];
        }
    }
}

// One box pass down every column of `source` into `cible`, zero outside.
// Row after row, with a running sum per byte of a row: reading the image
// column by column would jump a whole row at each pixel.
void passeColonnes(const QImage& source, QImage& cible, int rayon)
{
    const int taille = 2 * rayon + 1, h = source.height(), octets = source.width() * source.depth() / 8;
    std::vector<int> sommes(std::size_t(octets), 0);
    const auto ajouter = [&](int y, int signe) {
        const std::uint8_t* ligne = source.constScanLine(y);
        for (int j = 0; j < octets; ++j)
            sommes[std::size_t(j)] += signe * ligne[j];
    };
    for (int y = 0; y <= std::min(rayon, h - 1); ++y)
        ajouter(y, 1);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* ligne = cible.scanLine(y);
        for (int j = 0; j < octets; ++j)
            ligne[j] = moyenne(sommes[std::size_t(j)], taille);
        if (y + rayon + 1 < h)
            ajouter(y + rayon + 1, 1);
        if (y - rayon >= 0)
            ajouter(y - rayon, -1);
    }
}

}  // namespace

void flouGaussien(QImage& image, double sigma)
{
    if (sigma <= 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_Alpha8)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int l = image.width(), h = image.height(), canaux = image.depth() / 8;
    QImage tampon = image.copy();
    for (int taille : boites(sigma)) {
        const int rayon = (taille - 1) / 2;
        for (int y = 0; y < h; ++y)
            passeLigne(image.constScanLine(y), tampon.scanLine(y), l, canaux, rayon);
        passeColonnes(tampon, image, rayon);
    }
}

}  // namespace socleva
