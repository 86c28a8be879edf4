#pragma once

#include "Pravik/PravikToile/gestes/ManiementZone.h"

namespace pravik {

// The magic wand: a click chooses the region of like colour around it;
// with Shift, it adds that region to the zone.
class ManiementBaguette : public ManiementZone {
public:
    using ManiementZone::ManiementZone;

protected:
    void commencer(const Pointeur& pointeur) override;
};

}  // namespace pravik
