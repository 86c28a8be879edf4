#include "SoclevaVelmora/ciel/Flou.h"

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

// One box pass over `n` pixels of 4 channels, `pas` apart, zero outside.
void passe(const std::uint8_t* src, std::uint8_t* dst, int n, int pas, int rayon)
{
    const double norme = 1.0 / (2 * rayon + 1);
    for (int c = 0; c < 4; ++c) {
        double somme = 0;
        for (int i = -rayon; i <= rayon; ++i)
            if (i >= 0 && i < n)
                somme += src[i * pas + c];
        for (int i = 0; i < n; ++i) {
            dst[i * pas + c] = std::uint8_t(std::lround(somme * norme));
            const int entre = i + rayon + 1, sort = i - rayon;
            if (entre < n)
                somme += src[entre * pas + c];
            if (sort >= 0)
                somme -= src[sort * pas + c];
        }
    }
}

}  // namespace

void flouGaussien(QImage& image, double sigma)
{
    if (sigma <= 0 || image.isNull())
        return;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int l = image.width(), h = image.height();
    QImage tampon = image.copy();
    for (int taille : boites(sigma)) {
        const int rayon = (taille - 1) / 2;
        for (int y = 0; y < h; ++y)
            passe(image.constScanLine(y), tampon.scanLine(y), l, 4, rayon);
        for (int x = 0; x < l; ++x)
            passe(tampon.constBits() + x * 4, image.bits() + x * 4, h, int(image.bytesPerLine()), rayon);
    }
}

}  // namespace socleva
