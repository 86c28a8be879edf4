#pragma once

#include <QWidget>

class VueSelection;

// The borderless window that covers one display during a selection, above every
// other window, holding that display's picker. It bypasses the window manager,
// so it appears at once and exactly over the display, and takes the keyboard
// itself when it becomes the key panel.
class PanneauSelection final : public QWidget {
public:
    // Takes ownership of `vue`.
    PanneauSelection(QScreen* ecran, VueSelection* vue);

    VueSelection* vue() const { return vue_; }
    // Shows the panel over its display without taking the keyboard.
    void montrer();
    // Makes the panel receive the keys (Space, Escape) and gives its picker the focus.
    void rendreCle();
    void cacher();

private:
    void saisirClavier(int essais);

    QScreen* ecran_;
    VueSelection* vue_;
};
