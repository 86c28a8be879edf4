#pragma once

#include "Pravik/PravikToile/gestes/ManiementCreation.h"

namespace pravik {

// The highlighter: always yellow.
class ManiementSurligneur : public ManiementCreation {
public:
    using ManiementCreation::ManiementCreation;

protected:
    moteur::Objet nouvelObjet(QPointF point) const override;
};

}  // namespace pravik
