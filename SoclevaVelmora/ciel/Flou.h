#pragma once

#include <QImage>

namespace socleva {

// Gaussian blur of standard deviation `sigma` (three box passes each way) of a
// premultiplied ARGB image or an alpha mask (Format_Alpha8, a quarter of the
// work), in place; edges read as transparent.
void flouGaussien(QImage& image, double sigma);

}  // namespace socleva
