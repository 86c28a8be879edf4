#pragma once

#include "PravikCapture/Annotation/MenuSurBouton.h"
#include "SoclevaUI/buttons/Button.h"

#include <optional>

namespace capture {
class FenetreAnnotation;

// The background control of an annotation panel: a white pill reading "Sur un
// fond", or "Fond : <colour>" while the capture has one, with a chevron;
// clicking opens the menu of backgrounds at the pointer. The label follows
// every change of the drawing, undo and redo included.
class BoutonFond : public socleva::Button {
    Q_OBJECT
public:
    explicit BoutonFond(FenetreAnnotation& fenetre, QWidget* parent = nullptr);

    // "Sans fond" (ticked and disabled without a background), a separator,
    // then the five colours with their swatches, the present one ticked.
    static MenuSurBouton::Liste menu(FenetreAnnotation& fenetre, const std::optional<QString>& actuel);

private:
    void relire();

    FenetreAnnotation& fenetre_;
};

}  // namespace capture
