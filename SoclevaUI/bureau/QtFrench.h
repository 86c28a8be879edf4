#pragma once

namespace socleva {

// Puts Qt's own texts in French whatever the system language: the file, print
// and colour dialogs, the buttons of message boxes, the context menus of text
// fields and the key names of shortcuts ("Ctrl+Maj+S"). The catalogue is
// Qt's own (Debian's qt6-translations-l10n); without it those texts stay in
// English and a line in the log says so. Call once, after the application
// object exists and before any window.
bool installQtFrench();

}  // namespace socleva
