#pragma once

#include "Pravik/PravikToile/gestes/ManiementSaisie.h"

namespace pravik {

// What the pixel-zone tools share: a press inside the zone lifts its pixels
// into a new chosen image object, which then follows the pointer; anywhere
// else the tool makes a zone its own way (see commencer).
class ManiementZone : public ManiementSaisie {
public:
    using ManiementSaisie::ManiementSaisie;
    void presser(const Pointeur& pointeur) final;

protected:
    // A press outside the zone.
    virtual void commencer(const Pointeur& pointeur) = 0;
    // The zone's own outline again, after a zone being made was dropped.
    void remontrerZone();
};

}  // namespace pravik
