#pragma once

class QMenuBar;
class QWidget;

namespace pravik {

// The menu bar of the program's windows, the same in each. Its commands open
// and act on windows of every kind (the home window, the document windows), so
// it is made above them: the program gives the way to fill it once, before its
// first window. Until then a window's bar stays empty.
using RemplissageBarreMenus = void (*)(QMenuBar* barre, QWidget* fenetre);
void definirBarreMenus(RemplissageBarreMenus remplissage);

// Fills the bar of `fenetre`, the window it belongs to, as the program said.
void remplirBarreMenus(QMenuBar* barre, QWidget* fenetre);

}  // namespace pravik
