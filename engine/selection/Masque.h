#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <cstdint>
#include <optional>

#include "engine/socle/Rectangle.h"

namespace moteur {

// Masks are 8-bit device grey: untagged samples that no colour management ever
// converts, 0 for "not selected" up to 255 for "fully selected".
inline constexpr QImage::Format formatGris = QImage::Format_Grayscale8;

// A new all-black grey raster; sides below 1 become 1. Draw into it with
// `Peintre` like any engine raster (y up, memory row H-1-y).
QImage toileGrise(std::int64_t largeur, std::int64_t hauteur);

// Any image as grey samples of the given size: a grey image of that size as it
// is, anything else drawn (stretched if need be) onto a black grey raster.
QImage enGris(const QImage& image, int largeur, int hauteur);

// The box of the samples of `seuil` or more inside `dans`, both in memory
// columns and rows (row 0 at the top); nothing when there is none.
std::optional<QRect> cadreEchantillons(const QImage& gris, int seuil, const QRect& dans);

// A pixel selection of the drawing: a grey image of the drawing's size whose
// samples say how much of each pixel is selected, and the selection's bounds.
//
// A sample is read two ways, never mixed: as yes/no (128 or more is
// selected) by `contient`, `bord` and the bounds of `depuisGris`; as coverage
// (sample / 255) by the operations that copy or clear the selected pixels.
struct Masque {
    QImage image;
    Rectangle zone;

    // The path filled (non-zero winding, antialiased) on a canvas of `taille`;
    // the zone is the path's box clipped to the canvas and rounded out to whole
    // pixels. Nothing when no whole pixel is left.
    static std::optional<Masque> forme(const QPainterPath& chemin, QSizeF taille);
    // Every pixel of a canvas of `taille` (at least 1 by 1).
    static Masque tout(QSizeF taille);
    // Any image read as grey; the zone is the box of the samples of 128 or
    // more, and nothing when there is none.
    static std::optional<Masque> depuisGris(const QImage& gris);

    bool contient(QPointF point) const;
    // Each sample s becomes 255 - s; nothing when the result selects nothing.
    std::optional<Masque> inverse() const;
    // The larger sample of the two (the other scaled to this size when it
    // differs); the zone is the union of both zones.
    Masque plus(const Masque& autre) const;
    // The selection's outline along pixel edges, in drawing coordinates: one
    // closed subpath through the corners of each boundary, so that a dash
    // pattern runs on along it as along any shape's outline.
    QPainterPath bord() const;
};

}  // namespace moteur
