#pragma once

#include <QSize>

class QWidget;

namespace pravik {

// Sizes and places a new window on the screen it opens on (the one under the
// pointer): `voulue` or less, never below its minimum, so that the whole
// window, title bar included, fits that screen's free area, centred there.
// A window moved before it shows is left where the desktop would not put it
// on its own: a second window never falls off the screen's edge.
void placerSurEcran(QWidget& fenetre, QSize voulue);

}  // namespace pravik
