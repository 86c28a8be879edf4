#pragma once

#include <QCursor>

class QPainter;

namespace pravik {

// The cursors of the canvas. Sizes are screen points; `dpr` is the device
// pixel ratio of the screen the cursor shows on, so that the ring is drawn at
// the resolution that screen needs.

// The ring that shows the brush on screen: `diametre` is the brush size times
// the zoom. Below 6 points (or not a number) the ring would hide what it
// covers: the crosshair instead. The ring is capped at 256 points, in an image
// 4 points larger, with the hot spot at its centre.
QCursor curseurPinceau(double diametre, double dpr);

// Draws the ring of diameter `r` inscribed in the square (2, 2, r, r): white
// under black, so that it shows on light and dark pixels alike.
void tracerCurseurPinceau(QPainter& peintre, double r);

}  // namespace pravik
