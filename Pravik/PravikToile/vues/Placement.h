#pragma once

#include <QSize>

class QWidget;

namespace pravik {

// Where the programs' windows open and how large they may be. A window never
// opens larger than the free area of its screen (panels excluded), the
// window manager's frame counted in as far as it can be known. A new window
// opens offset from the window of its kind in front, as desktops cascade,
// back in the free area's top-left corner once that would leave it, and
// centred when no window of its kind is in front.

// The room a window may take, frame excluded, on the screen it shows on or,
// before it shows, on the one it will open on: that of the window of its
// kind in front, else the one under the pointer. Opening offset from a
// window, it keeps room for the offset.
QSize placeLibre(const QWidget& fenetre);

// Sizes and places a new window before it shows: `voulue` within that room,
// its minimum lowered where the room is smaller. From then on, which of the
// windows of its kind is in front is followed.
void placerSurEcran(QWidget& fenetre, QSize voulue);

// A shown window that has grown is moved, as little as needed, back into its
// screen's free area, its frame included.
void garderSurEcran(QWidget& fenetre);

}  // namespace pravik
