#pragma once

#include <QImage>
#include <optional>

#include "detourage/Segmenteur.h"
#include "modele/Pravik.h"
#include "selection/Masque.h"

namespace moteur {

// Subject lifting: the subjects of a picture as a selection. The soft edge
// samples stay in the mask (they weigh in when the selection is copied or
// cleared); the zone bounds the samples of 128 or more. Nothing when the
// segmentation finds nothing, or nothing that reaches 128.
std::optional<Masque> detourer(const QImage& image, Segmenteur& segmenteur);

// The segmentation the program uses.
Segmenteur& segmenteurSysteme();

// The subjects of the drawing's raster base (background, visible paint layers
// and placed images): annotations, effect boxes and hidden layers take no part.
std::optional<Masque> detourer(const Pravik& dessin, Segmenteur& segmenteur = segmenteurSysteme());

}  // namespace moteur
