#pragma once

#include <optional>

#include "Pravik/PravikToile/gestes/ManiementSaisie.h"
#include "engine/objets/Genre.h"

namespace pravik {

// What the selection and the object tools share: a press on a handle of the
// chosen object reshapes it, a press on an object moves the choice (Shift:
// chooses or lets go of it; Alt: moves copies), a double click on a text
// edits it.
class ManiementObjets : public ManiementSaisie {
public:
    using ManiementSaisie::ManiementSaisie;

protected:
    // Whether the press took a handle or an object of kind `genre` (any
    // kind when none).
    bool toucher(const Pointeur& pointeur, std::optional<moteur::Genre> genre);

private:
    void commencerDeplacement(const moteur::Objet& objet, QPointF point, bool copier);
};

}  // namespace pravik
