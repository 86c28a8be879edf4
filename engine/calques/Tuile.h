#pragma once

#include <QImage>
#include <memory>
#include <optional>

#include "plateforme/Couche.h"
#include "plateforme/Rectangle.h"

namespace moteur {

// One square of a paint layer: its pixels, its place in layer pixels, and its
// nodes in the display tree once that exists. Owned by its layer; never moves.
struct Tuile {
    QImage ctx;
    Rectangle rect;
    std::shared_ptr<Couche> calque;
    std::optional<QImage> trait;          // stroke buffer while a brush stroke covers the tile
    std::shared_ptr<Couche> calqueTrait;  // its display node
};

}  // namespace moteur
