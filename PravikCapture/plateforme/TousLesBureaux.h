#pragma once

class QWidget;

namespace capture {

// Asks the window manager to show `fenetre` on every virtual desktop, so that
// it follows the user from one to the next. To be called before the window is
// first shown. On X11, the EWMH desktop "all" (0xFFFFFFFF); elsewhere nothing,
// for Wayland has no such request.
void surTousLesBureaux(QWidget& fenetre);

}  // namespace capture
