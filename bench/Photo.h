#pragma once

#include <QImage>
#include <cstdint>
#include <random>

#include "engine/raster/Raster.h"

namespace banc {

// A photo-like picture with a fixed seed: gentle gradients under noise, so
// that colour filters meet every kind of value.
inline QImage photo(int largeur, int hauteur)
{
    std::mt19937 alea(1);
    std::uniform_int_distribution<int> bruit(0, 40);
    QImage image = moteur::contexteBitmap(largeur, hauteur);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            moteur::ecrirePixel(image, x, y,
                                {std::uint8_t(x / 9 + bruit(alea)), std::uint8_t(y / 7 + bruit(alea)),
                                 std::uint8_t(100 + bruit(alea)), 255});
    return image;
}

}  // namespace banc
