#pragma once

#include <QImage>

#include "engine/socle/Rectangle.h"

namespace moteur {

// Pixels made by a pixel operation, ready to lay into a paint layer: an image
// of the drawing's size, transparent outside the pixels it brings, and the
// rectangle (drawing coordinates) that holds them.
struct Piece {
    QImage image;
    Rectangle zone;
};

}  // namespace moteur
