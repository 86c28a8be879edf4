#pragma once

#include <optional>
#include <vector>

#include "engine/calques/CalquePeinture.h"
#include "Pravik/PravikToile/gestes/Maniement.h"
#include "engine/modele/Element.h"

namespace pravik {

// The brush and the eraser: a press starts a stroke handed to the paint
// layers' own stroke as the pointer moves (the brush on the layer to paint,
// the eraser on every visible layer); the release makes it one step holding
// the former tiles.
class ManiementPinceau : public Maniement {
public:
    using Maniement::Maniement;
    void presser(const Pointeur& pointeur) override;
    void glisser(const Pointeur& pointeur) override;
    void relacher() override;
    // The stroke undone at once and a layer it created dropped.
    bool annuler() override;
    Geste geste() const override;
    QCursor curseur(double taillePinceau, double zoom, double dpr) const override;

    // The points to add to the stroke for a pointer position (smoothed when
    // the brush stroke started with some smoothing).
    std::vector<QPointF> lisser(QPointF position);

private:
    bool gomme() const { return fiche_.outil == Outil::gomme; }

    struct Trait {
        std::vector<moteur::CalquePtr> calques;
        std::vector<moteur::Element> avant;  // the element list before the stroke
    };
    std::optional<Trait> trait_;
    std::optional<QPointF> pointLisse_;  // the last smoothed point of the brush stroke
};

}  // namespace pravik
