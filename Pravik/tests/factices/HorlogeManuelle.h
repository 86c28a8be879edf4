#pragma once

#include "SoclevaUI/temps/Clock.h"

// Moves the interface's animations and delays by hand for as long as it lives.
struct HorlogeManuelle {
    HorlogeManuelle() { socleva::Clock::install(&horloge); }
    ~HorlogeManuelle() { socleva::Clock::install(nullptr); }
    socleva::ManualClock horloge;
};
