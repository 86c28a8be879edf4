#pragma once

#include <optional>
#include <vector>

#include "Pravik/PravikToile/gestes/ManiementZone.h"

namespace pravik {

// The lasso: a zone outlined free-hand, closed at the release.
class ManiementLasso : public ManiementZone {
public:
    using ManiementZone::ManiementZone;

protected:
    void commencer(const Pointeur& pointeur) override;
    void tracer(const Pointeur& pointeur) override;
    void valider() override;
    bool abandonner() override;
    Geste gesteEnCours() const override;

private:
    std::optional<std::vector<QPointF>> points_;  // the outline so far
};

}  // namespace pravik
