#pragma once

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QUuid>
#include <optional>
#include <utility>

#include "engine/socle/Rectangle.h"

namespace moteur {

// What drawing objects needs besides the objects: the bitmaps of image objects,
// and the blurred and pixelated copies of the picture beneath the objects,
// prepared once per render and drawn over the whole drawing (`taille`) by
// every blur and pixelate box, or made for one box only and laid over
// `zoneEffets`. A blur box that blurs more than the others (a tall one) has
// its own blurred copy in `propres`, by the box's identifier, with the
// rectangle of the drawing it covers.
struct Ressources {
    QSizeF taille;
    QHash<QUuid, QImage> images;
    std::optional<QImage> floue;
    std::optional<QImage> pixelisee;
    std::optional<Rectangle> zoneEffets = std::nullopt;
    QHash<QUuid, std::pair<QImage, Rectangle>> propres = {};
};

}  // namespace moteur
