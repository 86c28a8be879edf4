/*
 * Both functions test Tokens::neutres() on each call, so fill and border switch together.
 */
#include "SoclevaUI/theme/GhostPill.h"

namespace socleva {

Color pillGhostFill() { return Tokens::neutres() ? Color::surface() : Color::clear(); }

Color pillGhostBorder() { return Tokens::neutres() ? Color::ink().opacity(0.12) : Color::brandAccent(); }

}  // namespace socleva
