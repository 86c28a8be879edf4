#pragma once

#include "Pravik/PravikToile/gestes/ManiementCreation.h"

namespace pravik {

// The line, arrow, rectangle and ellipse: dashed, double-headed (the arrow)
// or filled (the rectangle and the ellipse) as the settings say.
class ManiementForme : public ManiementCreation {
public:
    using ManiementCreation::ManiementCreation;

protected:
    moteur::Objet nouvelObjet(QPointF point) const override;
};

}  // namespace pravik
