#pragma once

#include "PravikCapture/plateforme/PhotoEcran.h"

#include <QRectF>

#include <variant>

namespace capture {

// The picker's answer: a zone of its display (view coordinates), a window, or
// cancelled.
struct Annule {};
using ResultatSelection = std::variant<QRectF, FenetreVisible, Annule>;

}  // namespace capture
