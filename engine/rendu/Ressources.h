#pragma once

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QUuid>
#include <optional>

#include "plateforme/Rectangle.h"

namespace moteur {

// What drawing objects needs besides the objects: the bitmaps of image objects,
// and the blurred and pixelated copies of the picture beneath the objects,
// prepared once per render and drawn over the whole drawing (`taille`) by
// every blur and pixelate box, or made for one box only and laid over
// `zoneEffets`.
struct Ressources {
    QSizeF taille;
    QHash<QUuid, QImage> images;
    std::optional<QImage> floue;
    std::optional<QImage> pixelisee;
    std::optional<Rectangle> zoneEffets = std::nullopt;
};

}  // namespace moteur
