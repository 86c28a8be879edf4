#pragma once

#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "engine/raster/Raster.h"

namespace moteur {

// The largest difference of one channel between two rasters of the same size.
inline int ecartMax(const QImage& a, const QImage& b)
{
    int ecart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Pixel p = lirePixel(a, x, y), q = lirePixel(b, x, y);
            ecart = std::max({ecart, std::abs(p.r - q.r), std::abs(p.v - q.v), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        }
    return ecart;
}

// The mean difference of one channel between two rasters of the same size.
inline double ecartMoyen(const QImage& a, const QImage& b)
{
    double somme = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Pixel p = lirePixel(a, x, y), q = lirePixel(b, x, y);
            somme += std::abs(p.r - q.r) + std::abs(p.v - q.v) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
        }
    return somme / (4.0 * a.width() * a.height());
}

}  // namespace moteur
