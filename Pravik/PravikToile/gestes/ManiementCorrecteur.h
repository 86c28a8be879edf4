#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/calques/CalquePeinture.h"
#include "Pravik/PravikToile/gestes/Maniement.h"
#include "engine/affichage/Couche.h"

namespace pravik {

// The healing brush: the stroke is traced in the overlay as the pointer
// moves and healed at the release into the "Corrections" layer, one step.
class ManiementCorrecteur : public Maniement {
public:
    using Maniement::Maniement;
    void presser(const Pointeur& pointeur) override;
    void glisser(const Pointeur& pointeur) override;
    void relacher() override;
    bool annuler() override;
    Geste geste() const override;
    QCursor curseur(double taillePinceau, double zoom, double dpr) const override;

private:
    // Heals along a stroke.
    void corriger(std::vector<QPointF> points);
    moteur::CalquePtr calqueCorrections();

    struct Trace {
        std::vector<QPointF> points;
        std::shared_ptr<moteur::Couche> couche;  // shown in the overlay
    };
    std::optional<Trace> trace_;
};

}  // namespace pravik
