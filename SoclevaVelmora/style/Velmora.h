#pragma once

#include "SoclevaUI/theme/Color.h"

#include <QFont>

#include <cstdint>

// The sky style's vocabulary: its eight light/dark colours and its two typefaces.
namespace socleva::Velmora {

// An opaque light/dark colour from two 0xRRGGBB values.
socleva::Color couleur(std::uint32_t clair, std::uint32_t sombre);

socleva::Color encre();      // text, strokes and outlines
socleva::Color ardoise();    // secondary text
socleva::Color nuage();      // soft fill, backdrop around the sheet
socleva::Color neige();      // page background
socleva::Color papier();     // panels and cards
socleva::Color filet();      // separators
socleva::Color action();     // call-to-action fill
socleva::Color surAction();  // text on the call-to-action

}  // namespace socleva::Velmora

// Registers the sky style's fonts ("Polices" of ":/Socleva_SoclevaVelmora.bundle")
// for this process. Call once at launch.
namespace socleva::VelmoraPolices {
void inscrire();
}

namespace socleva {
class FontCache;
FontCache& instrumentSansFontCache();
const QFont& instrumentSansFont(double size, double weight);

namespace Font {
// Instrument Serif at `size`.
QFont serifVelmora(double size);
// Instrument Sans at `size`, `poids` on the weight axis (nearest static face).
const QFont& sansVelmora(double size, double poids);
}  // namespace Font
}  // namespace socleva
