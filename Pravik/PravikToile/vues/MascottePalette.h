#pragma once

#include "SoclevaUI/mascot/Bulle.h"
#include "SoclevaUI/mascot/MascotBody.h"

#include <QPainterPath>

namespace pravik {

// The outline of a painter's palette with its thumb hole in the lower right,
// scaled to any rectangle.
namespace FormePalette {
QPainterPath path(const QRectF& r);
}

// The mascot in the program's own look: the palette body, filled with a
// gradient of the three mascot colours. It never loves and never bounces.
class MascottePalette : public socleva::Bulle {
public:
    MascottePalette(double taille, int joie, QWidget* parent = nullptr);

    // The palette body (eyes higher than on the round body) and the three
    // colours #F3B0CD, #F6CFC4, #D7CAF3; both made once.
    static const socleva::MascotBody& corps();
    static const std::vector<socleva::Color>& couleurs();
};

}  // namespace pravik
