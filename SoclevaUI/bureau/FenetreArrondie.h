#pragma once

class QPainterPath;
class QWidget;

namespace socleva {

// A window without frame whose shape is not a rectangle (a disc, rounded
// corners). With a compositing manager it is translucent and smooths its own
// edge; without one the transparent pixels of a window show black, so it is
// opaque instead and cut to its shape by the X shape extension: beyond the
// shape, the window beneath shows. Made before the window is first shown.
class FenetreArrondie {
public:
    explicit FenetreArrondie(QWidget& fenetre);

    // Whether the window is translucent (the desktop composes); otherwise it
    // paints its whole rectangle opaque and the cut makes the edge.
    bool translucide() const { return translucide_; }
    // The shape in the window's coordinates, again at each change of size.
    void faconner(const QPainterPath& forme);

private:
    QWidget& fenetre_;
    bool translucide_;
};

}  // namespace socleva
