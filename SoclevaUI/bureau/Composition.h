#pragma once

class QRegion;
class QWidget;

namespace socleva {

// Whether the desktop composes windows, so that a translucent window shows
// what lies beneath it. On X11 a compositing manager owns the selection
// _NET_WM_CM_S<screen>; without one, the transparent pixels of a window are
// drawn black. Wayland always composes; other platforms are taken to.
bool desktopComposites();

// Lets every pointer event through `fenetre` (a shown top-level window) to
// what lies beneath, at the window system itself: on X11 its input region is
// emptied, whatever shape it is given. Nothing elsewhere.
void passPointerThrough(QWidget* fenetre);

// Cuts `fenetre` (a top-level window) to `pixels`, a region of the screen's
// own pixels from the window's top-left corner: beyond it, the window beneath
// shows. A shape given in points (QWidget::setMask) has edges on whole points,
// and at a scale such as 1.5 they fall up to a pixel off the edge the window
// paints. On X11 only, once the window exists there; false otherwise.
bool shapeToPixels(QWidget* fenetre, const QRegion& pixels);

// Sends what the program asked of the X server so far (windows shown, a tray
// icon's docking) at once, handling no event: the server, the window manager
// and the tray put it on screen while the program goes on with its start.
// Nothing elsewhere.
void flushToDisplay();

}  // namespace socleva
