#pragma once

#include <QImage>
#include <array>

namespace moteur::Rendu {

// A Gaussian blur of standard deviation `rayon`, the picture's edge pixels
// repeated beyond it (so the border never fades to transparency). Same size
// and format as the input; computed as three box blurs per axis, whose widths
// match the deviation, in time independent of the radius.
QImage flouter(const QImage& image, double rayon);

// The radii of the three successive box blurs `flouter` runs for a deviation
// sigma (boxes of widths wl and wl + 2, wl odd, whose combined variance is
// sigma²).
std::array<int, 3> rayonsBoites(double sigma);

// Blocks of `cote` pixels from the bottom-left corner (y up), each filled with
// the average of the pixels it covers; the blocks along the top and right
// edges are cut by the picture's edges. A side below 1 gives a copy.
QImage pixeliser(const QImage& image, double cote);

}  // namespace moteur::Rendu
