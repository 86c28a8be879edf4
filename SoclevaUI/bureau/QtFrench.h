#pragma once

namespace socleva {

// Makes the program's locale French whatever the system's: numbers ("4 000"),
// dates, file sizes ("6,82 Kio") and the names of file types, in the
// program's own texts and in Qt's widgets, the file dialogs' columns among
// them. Qt reads the system's locale once, when it is first asked for, which
// the application object already does: call this before it exists, and
// before any other thread starts (it touches the environment).
void installFrenchLocale();

// Puts Qt's own texts in French whatever the system language: the file, print
// and colour dialogs, the buttons of message boxes, the context menus of text
// fields and the key names of shortcuts ("Ctrl+Maj+S"), with a no-break space
// where French typography puts one (before ? ! : ; and inside « »). The
// catalogue is Qt's own (Debian's qt6-translations-l10n); without it those
// texts stay in English and a line in the log says so. Call once, after the
// application object exists and before any window.
bool installQtFrench();

}  // namespace socleva
