#pragma once

#include <functional>

namespace moteur {

// Splits [0, n) into contiguous bands, one per available core, and runs
// `bande(debut, fin)` on each, returning when all are done. Small jobs run
// inline: below `minimum` items per band a thread costs more than it saves.
void enParallele(int n, const std::function<void(int debut, int fin)>& bande, int minimum = 64);

}  // namespace moteur
