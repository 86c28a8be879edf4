#pragma once

#include "SoclevaUI/theme/Color.h"

namespace socleva {

// A ghost pill is clear with an accent border, unless the neutral override is
// installed: then it takes the surface colour and a faint text-coloured border.
Color pillGhostFill();
Color pillGhostBorder();

}  // namespace socleva
