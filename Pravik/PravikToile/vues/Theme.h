#pragma once

#include "SoclevaVelmora/ciel/Ciel.h"
#include "SoclevaUI/theme/Color.h"

// The program's own skies and pastel colours, each built once on first use.
namespace pravik::Theme {

// The home window, the document window and the settings column's header card.
const socleva::Ciel& cielPrincipal();
// The layers panel.
const socleva::Ciel& cielCalques();

// Backgrounds of the sheet-size presets of the home window.
const socleva::Color& fondPastelBleu();
const socleva::Color& fondPastelVert();
const socleva::Color& fondPastelLavande();
const socleva::Color& fondPastelPeche();
const socleva::Color& fondPastelGris();
const socleva::Color& fondPastelRose();

}  // namespace pravik::Theme
