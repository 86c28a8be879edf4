#pragma once

#include <QPainterPath>
#include <QtGui/qwindowdefs.h>
#include <memory>

class QObject;
class QWidget;

namespace socleva {

// A window without frame whose shape is not a rectangle (a disc, rounded
// corners). With a compositing manager it is translucent and smooths its own
// edge; without one the transparent pixels of a window show black, so it is
// opaque instead and cut to its shape by the X shape extension, pixel by
// pixel of the screen: a pixel shows where the shape covers at least half of
// it, and beyond, the window beneath. Made before the window is first shown.
class FenetreArrondie {
public:
    explicit FenetreArrondie(QWidget& fenetre);
    ~FenetreArrondie();

    // Whether the window is translucent (the desktop composes); otherwise it
    // paints its whole rectangle opaque and the cut makes the edge.
    bool translucide() const { return translucide_; }
    // The shape in the window's coordinates, again at each change of size.
    void faconner(const QPainterPath& forme);

private:
    // The window as it is now cut to the shape, unless it is already: Qt
    // makes the native window anew on some changes (a new parent), and it
    // comes uncut.
    void couper();

    // The native window cut last, and at what scale.
    struct Coupe {
        WId fenetre = 0;
        double ratio = 0;
        bool operator==(const Coupe&) const = default;
    };

    QWidget& fenetre_;
    bool translucide_;
    QPainterPath forme_;
    Coupe coupee_;
    // Cuts each new native window as it comes on screen; goes with this.
    std::unique_ptr<QObject> suivi_;
};

}  // namespace socleva
