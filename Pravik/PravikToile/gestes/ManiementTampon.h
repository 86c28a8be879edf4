#pragma once

#include "Pravik/PravikToile/gestes/ManiementCreation.h"

namespace pravik {

// The stamp: the chosen symbol, at twice the text size, added at once
// centred on the press.
class ManiementTampon : public ManiementCreation {
public:
    using ManiementCreation::ManiementCreation;

protected:
    moteur::Objet nouvelObjet(QPointF point) const override;
    void creer(const moteur::Objet& objet) override;
};

}  // namespace pravik
