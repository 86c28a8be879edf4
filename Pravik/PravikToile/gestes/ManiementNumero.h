#pragma once

#include <cstdint>

#include "Pravik/PravikToile/gestes/ManiementCreation.h"

namespace moteur {
class Pravik;
}

namespace pravik {

// The step numbers: each press adds the next number at once.
class ManiementNumero : public ManiementCreation {
public:
    using ManiementCreation::ManiementCreation;

    // One above the largest step number of the drawing (1 when there is none).
    static std::int64_t numeroSuivant(const moteur::Pravik& pravik);

protected:
    moteur::Objet nouvelObjet(QPointF point) const override;
    void creer(const moteur::Objet& objet) override;
};

}  // namespace pravik
