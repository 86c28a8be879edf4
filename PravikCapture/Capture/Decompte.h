#pragma once

#include <QLabel>
#include <QWidget>

#include "SoclevaUI/bureau/FenetreArrondie.h"

namespace capture {

// The countdown of a delayed capture: a dark disc 120 across with one large
// number, centred on the display under the pointer, above every window and
// letting every click through. One panel serves every delayed capture.
class Decompte final : public QWidget {
public:
    Decompte();
    // Shows `n` on the display under the pointer (the primary display when the
    // pointer is on none).
    void afficher(int n);
    const QLabel& etiquette() const { return etiquette_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    socleva::FenetreArrondie forme_;
    QLabel etiquette_;
};

}  // namespace capture
