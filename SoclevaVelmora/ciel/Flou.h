#pragma once

#include <QImage>

namespace socleva {

// Gaussian blur of standard deviation `sigma` (three box passes each way) of a
// premultiplied ARGB image, in place; edges read as transparent.
void flouGaussien(QImage& image, double sigma);

}  // namespace socleva
