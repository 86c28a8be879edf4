#pragma once

#include <QImage>
#include <optional>
#include <utility>
#include <vector>

#include "calques/CalquePeinture.h"
#include "calques/Retouche.h"
#include "modele/Pravik.h"
#include "selection/Masque.h"

namespace moteur {

// The selected pixels of a drawing: its visible paint layers (at their
// opacity) and placed images, without background, annotations or effect
// boxes, weighted by the mask's coverage and cut to the mask's zone rounded
// out to whole pixels. Nothing when the zone lies off the drawing.
std::optional<QImage> imageDans(const Pravik& dessin, const Masque& masque);

// Clears the selected pixels from every paint layer, hidden ones included, in
// proportion to the mask's coverage (255 clears, 128 halves the alpha). One
// undo record per paint layer, bottom first; vector objects stay.
std::vector<std::pair<CalquePtr, RetouchePtr>> effacer(Pravik& dessin, const Masque& masque);

}  // namespace moteur
