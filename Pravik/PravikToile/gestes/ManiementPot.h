#pragma once

#include "Pravik/PravikToile/gestes/Maniement.h"

namespace pravik {

// The paint bucket: a press fills the region seen around it, objects
// included, into one paint layer, as one step.
class ManiementPot : public Maniement {
public:
    using Maniement::Maniement;
    void presser(const Pointeur& pointeur) override;
};

}  // namespace pravik
