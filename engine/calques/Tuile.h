#pragma once

#include <QImage>
#include <memory>

#include "plateforme/Couche.h"
#include "plateforme/Rectangle.h"

namespace moteur {

// One square of a paint layer: its pixels, its place in layer pixels, and its
// nodes in the display tree once that exists. Owned by its layer; never moves.
struct Tuile {
    QImage ctx;
    Rectangle rect;
    std::shared_ptr<Couche> calque;
    // Stroke buffer while a brush stroke covers the tile, painted in place
    // under the eyes of its display node, which reads it without a copy.
    std::shared_ptr<QImage> trait;
    std::shared_ptr<Couche> calqueTrait;
};

}  // namespace moteur
