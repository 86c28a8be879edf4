#pragma once

#include "Pravik/PravikToile/gestes/Maniement.h"

namespace pravik {

// The colour picker: a press takes the colour seen under it.
class ManiementPipette : public Maniement {
public:
    using Maniement::Maniement;
    void presser(const Pointeur& pointeur) override;
};

}  // namespace pravik
