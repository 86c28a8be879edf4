#pragma once

#include "SoclevaUI/theme/FontCache.h"

class QWidget;

namespace socleva {

// The Inter cache of the interface.
FontCache& interFontCache();
const QFont& interFont(double size, double weight);

// The interface's text style: Inter at `size` and `weight`, tracked by
// size × Tokens::Typography::tracking points.
QFont brumelFont(double size, double weight);
void brumelText(QWidget* vue, double size, double weight);

// Type scale, each made once.
namespace Font {
const QFont& brumelCaption();
const QFont& brumelBody();
const QFont& brumelSubheading();
const QFont& brumelHeading();
const QFont& brumelHeadingLarge();
}  // namespace Font

}  // namespace socleva
