#pragma once

#include <QString>

#include <array>

#include "engine/couleurs/Teinte.h"

namespace pravik {

// The ten preset colours of the swatch column, near-black first (the initial
// colour of every Atelier). Built once, on first use.
const std::array<moteur::Teinte, 10>& nuancier();
// The twenty colours of the settings column's colour section: greys, the
// presets and pale tints. Built once, on first use.
const std::array<moteur::Teinte, 20>& nuancierEtendu();

// The twelve stamp symbols. Some carry U+FE0F, which belongs to the symbol: a
// text without it is not a stamp.
const std::array<QString, 12>& tampons();
bool estTampon(const QString& texte);

}  // namespace pravik
