#pragma once

#include "detourage/Segmenteur.h"

namespace moteur {

// Segmentation by GrabCut, seeded with a band along the picture's border as
// background and everything inside it as probable subject. It runs on a copy
// reduced to about a third of a megapixel and scales its answer back up, which also
// gives the mask soft edges. A result whose subject is tiny, or whose colours
// cannot be told from the background's, counts as no subject.
class SegmenteurGrabCut : public Segmenteur {
public:
    std::optional<QImage> premierPlan(const QImage& image) override;
};

}  // namespace moteur
