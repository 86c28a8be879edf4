#pragma once

#include <QPalette>

namespace socleva {

// The colours Qt's own widgets take: file, print and colour dialogs, message
// boxes, menus, drop-down lists and the context menus of text fields, built
// from the interface's tokens for the light or the dark appearance.
QPalette qtWidgetsPalette(bool dark);

// Gives the whole application that palette for the current appearance, and
// again at each change of it. Call once at launch, after the interface's
// tokens (brand palette, neutral colours) are set.
void dressQtWidgets();

}  // namespace socleva
