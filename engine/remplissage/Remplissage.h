#pragma once

#include <QImage>
#include <QPointF>
#include <optional>

#include "engine/couleurs/Teinte.h"
#include "engine/selection/Masque.h"
#include "engine/selection/Piece.h"

namespace moteur {

// Flood fill from a seed point and its two uses. The region is the set of
// pixels 4-connected to the seed whose four premultiplied bytes (alpha
// included) each lie within `tolerance` of the seed's own; every pixel is
// compared with the seed, never with a neighbour, so the region cannot drift.
// Both operations give nothing when the seed lies outside the image.
namespace Remplissage {

// Magic wand: the region as a mask (255 inside, 0 outside) whose zone is the
// region's tight box.
std::optional<Masque> masque(const QImage& image, QPointF depuis, int tolerance);

// Paint bucket: the region grown by one pixel (not diagonally) painted in
// `couleur` on a transparent image of the picture's size, and the rectangle
// to lay it in: the region's box grown by one, kept on the image at its left
// and bottom but always two pixels wider and higher than the region's box.
std::optional<Piece> remplir(const QImage& image, QPointF depuis, const Teinte& couleur, int tolerance);

}  // namespace Remplissage

}  // namespace moteur
