#pragma once

#include <QImage>
#include <optional>

#include "engine/detourage/Segmenteur.h"
#include "engine/modele/Pravik.h"
#include "engine/selection/Masque.h"

namespace moteur {

// Subject lifting: the subjects of a picture as a selection. The soft edge
// samples stay in the mask (they weigh in when the selection is copied or
// cleared); the zone bounds the samples of 128 or more. Nothing when the
// segmentation finds nothing, or nothing that reaches 128.
std::optional<Masque> detourer(const QImage& image, Segmenteur& segmenteur);

// The segmentation the program uses.
Segmenteur& segmenteurSysteme();

// Readies the program's segmentation on Qt's thread pool (its module, its
// network, its first allocations), once per process, and returns at once:
// the first picture lifted then waits for none of it.
void preparerDetourage();

}  // namespace moteur
