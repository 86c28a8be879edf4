#pragma once

#include <QImage>
#include <QSize>
#include <optional>
#include <vector>

#include "engine/selection/Masque.h"
#include "engine/selection/Piece.h"

namespace moteur {

// The healing brush: rebuilds the masked pixels of a picture from the pixels
// around them by push-pull interpolation. Known pixels are averaged down a
// pyramid of halved resolutions, the holes are filled back up from the
// coarser levels, and a fixed number of relaxation passes smooths the filled
// pixels toward their neighbours at every level.
namespace Correcteur {

// The rebuilt pixels on a transparent image of the picture's size, alpha
// following the mask's coverage, and the working rectangle that holds them:
// the mask's zone grown by max(24, 0.6 × its larger side), cut to the picture.
// Nothing when that rectangle is under 2 pixels in either direction. The
// mask is stretched to the picture's size if it differs. The picture is only
// read.
std::optional<Piece> corriger(const QImage& image, const Masque& masque);

// The sizes of the pyramid's levels for a working rectangle, finest first:
// each level halves the previous one, rounding up, until 1 by 1 (at most 25).
std::vector<QSize> taillesPyramide(QSize base);

}  // namespace Correcteur

}  // namespace moteur
