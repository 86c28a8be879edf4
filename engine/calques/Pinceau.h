#pragma once

#include "engine/couleurs/Teinte.h"

namespace moteur {

// The brush of one stroke. The colour's own alpha is ignored: a brush stroke
// is painted opaque and faded once, as a whole, by `opacite`. The eraser
// ignores `opacite` and removes pixels completely.
struct Pinceau {
    Teinte couleur{0, 0, 0, 1};
    double taille = 10;   // width in pixels at pressure 1
    double opacite = 1;   // 0…1, of the whole stroke
    bool gomme = false;
};

}  // namespace moteur
