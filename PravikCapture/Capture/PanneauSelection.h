#pragma once

#include <QPointer>
#include <QWidget>

class QScreen;

namespace capture {
class VueSelection;

// The borderless window that covers one display during a selection, above every
// other window, holding that display's picker. It bypasses the window manager,
// so it appears at once and exactly over the display, and takes the keyboard
// itself when it becomes the key panel. One panel serves every capture on its
// display: hidden between captures, it keeps its window and the memory it is
// drawn in, so that a capture only has to show it.
class PanneauSelection final : public QWidget {
public:
    explicit PanneauSelection(QScreen* ecran);

    // The display, null once it is disconnected.
    QScreen* ecran() const { return ecran_; }
    // The picker of the capture under way, null between captures.
    VueSelection* vue() const { return vue_; }
    // Shows the panel over its display with `vue`, which it takes, without
    // taking the keyboard.
    void montrer(VueSelection* vue);
    // Makes the panel receive the keys (Space, Escape) and gives its picker the focus.
    void rendreCle();
    // Hides the panel; its picker is let go once the handler that may be
    // running in it has returned.
    void cacher();
    // Makes, while hidden, what its first showing would: its window over the
    // display, its cursor, and the memory it is drawn in, painted once.
    void preparer();

private:
    void saisirClavier(int essais);

    QPointer<QScreen> ecran_;
    VueSelection* vue_ = nullptr;
};

}  // namespace capture
