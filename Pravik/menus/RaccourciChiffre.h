#pragma once

#include <QKeySequence>
#include <QList>

namespace pravik {

// The shortcuts of `modificateurs` with the digit `chiffre` (0 to 9): the key
// that carries the digit answers, with Maj or without, whatever the keyboard.
// On AZERTY the digits take Maj, and the same key alone gives à, ç…: that
// character makes a shortcut too. The digit's own comes first, as the menus
// show it.
QList<QKeySequence> raccourcisChiffre(Qt::KeyboardModifiers modificateurs, int chiffre);

}  // namespace pravik
