#pragma once

#include "design-tokens/Tokens.h"

namespace pravik {

// The product's own brand palette, "Framboise", which both programs make the
// palette in force at launch. Built once, on first use.
const Tokens::BrandPalette& paletteFramboise();

}  // namespace pravik
