#pragma once

#include <QImage>
#include <memory>

#include "engine/affichage/Couche.h"
#include "engine/socle/Rectangle.h"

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
    // What the stroke buffer's segments cover, in the tile's units: the only
    // area where merging the buffer can change how the tile looks.
    Rectangle zoneTrait;
    // The tile's pixels while the eraser crosses it: a private copy erased in
    // place under the eyes of the tile's own node, which reads it without
    // holding a reference to its pixels. It becomes `ctx` when the stroke
    // ends; until then `ctx` keeps the pixels from before the stroke.
    std::shared_ptr<QImage> gommee;
    // The cache key `ctx` had when it was made cleared: every write changes
    // an image's key, so while it is the same the tile is known transparent.
    qint64 cleVierge = 0;

    // The tile's pixels as they are now, an eraser stroke in progress included.
    const QImage& pixels() const { return gommee ? *gommee : ctx; }
    QImage& pixels() { return gommee ? *gommee : ctx; }
    bool vierge() const { return !gommee && !ctx.isNull() && ctx.cacheKey() == cleVierge; }
};

}  // namespace moteur
