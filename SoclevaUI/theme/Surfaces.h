#pragma once

#include "SoclevaUI/theme/Color.h"

#include <QGradientStops>
#include <QPainterPath>
#include <QWidget>

namespace socleva {

// A rounded rectangle whose corners ease into the sides (continuous
// curvature), as the interface's cards and tiles are drawn. A radius of half
// the shorter side or more gives a capsule.
QPainterPath continuousRoundedRect(const QRectF& r, double rayon);
// A capsule with circular ends.
QPainterPath capsule(const QRectF& r);

// The stops of the interface's sky gradients through `couleurs`: colour i at
// i / (max(n, 2) − 1), except the middle of three at 0.55; none for no colour.
QGradientStops skyGradientStops(const QList<QColor>& couleurs);

// Strokes the continuous rounded rectangle of `r` inside its edge (inset, and
// its radius reduced, by half the width), butt caps, miter joins; a clear
// colour strokes nothing.
void strokeRoundedRectInside(QPainter& p, const QRectF& r, double rayon, const QColor& couleur,
                             double epaisseur = 1);
// The same for the capsule of `r`.
void strokeCapsuleInside(QPainter& p, const QRectF& r, const QColor& couleur, double epaisseur = 1);

// Page styling of a window's root view: Inter at `size`, weight 400, tracked;
// accent tint, ink text and the canvas colour behind everything. Follows
// later changes of the appearance.
void brumelWindow(QWidget* racine, double size);

// Pads `contenu` by `padding` on every side and fills the padded area behind it
// with `couleur` in a continuous rounded rectangle of radius 24.
class BrumelCard : public QWidget {
public:
    BrumelCard(QWidget* contenu, Color couleur, double padding, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Color couleur_;
};

}  // namespace socleva
