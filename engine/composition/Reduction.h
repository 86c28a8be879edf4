#pragma once

#include <QImage>
#include <QSize>
#include <vector>

#include "engine/calques/CalquePeinture.h"

namespace moteur {

// A paint layer's pixels (its tiles at their rectangles, as `morceaux()`
// gives them, covering `source`) reduced to `taille`, no larger on either
// side: each pixel of the result is the average of the premultiplied pixels
// it covers, those it covers in part weighted by the part, as a smooth
// downscale does. Read straight from the tiles, in bands on every core: the
// layer is never put together whole.
QImage reduire(const std::vector<CalquePeinture::Morceau>& morceaux, QSize source, QSize taille);

}  // namespace moteur
