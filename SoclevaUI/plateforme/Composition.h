#pragma once

namespace socleva {

// Whether the desktop composes windows, so that a translucent window shows
// what lies beneath it. On X11 a compositing manager owns the selection
// _NET_WM_CM_S<screen>; without one, the transparent pixels of a window are
// drawn black. Wayland always composes; other platforms are taken to.
bool desktopComposites();

}  // namespace socleva
