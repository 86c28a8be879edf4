#pragma once

#include <optional>

#include "Pravik/PravikToile/gestes/ManiementZone.h"
#include "engine/socle/Rectangle.h"

namespace pravik {

// The rectangle zone: dragged out, held to a square with Shift, its edges
// on whole pixels once released.
class ManiementRectangleZone : public ManiementZone {
public:
    using ManiementZone::ManiementZone;

protected:
    void commencer(const Pointeur& pointeur) override;
    void tracer(const Pointeur& pointeur) override;
    void valider() override;
    bool abandonner() override;
    Geste gesteEnCours() const override;

private:
    struct Trace {
        QPointF depart;
        std::optional<moteur::Rectangle> rectangle;  // none before the first drag
    };
    std::optional<Trace> trace_;
};

}  // namespace pravik
