#pragma once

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

// Sends what the program asked of the X server so far (windows shown, a tray
// icon's docking) at once, handling no event: the server, the window manager
// and the tray put it on screen while the program goes on with its start.
// Nothing elsewhere.
void flushToDisplay();

}  // namespace socleva
