#pragma once

namespace moteur {

// A turn of the whole drawing, as seen on screen.
enum class Rotation {
    gauche,    // a quarter turn anticlockwise
    droite,    // a quarter turn clockwise
    demiTour,  // a half turn
};

}  // namespace moteur
