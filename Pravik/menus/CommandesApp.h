#pragma once

class QMenuBar;
class QWidget;

namespace pravik {

// The program's menu bar, the same in every window of the program: File
// (with the capture items), Edit (with the zone items), Image, "Disposition",
// View and Help (the update check). The commands that act on a drawing reach
// the document window in front when they are chosen. `fenetre` is the window the bar belongs to: a document window
// adds its own items (save, close, undo); another window (the home window)
// gets the rest, disabled where they need a document.
void installerCommandes(QMenuBar* barre, QWidget* fenetre);

}  // namespace pravik
