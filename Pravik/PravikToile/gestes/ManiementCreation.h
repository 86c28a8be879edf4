#pragma once

#include <memory>

#include "Pravik/PravikToile/gestes/ManiementObjets.h"

namespace pravik {

class CalqueObjet;

// The object tools: a press on an object of the tool's kind (or on a handle
// of the chosen object) moves or reshapes it; elsewhere the choice empties
// and a new object starts at the press. By default it is dragged out as a
// live layer in the overlay, Shift holding it to 45° or a square, and enters
// the drawing at the release as one step named after the tool, unless it
// stayed within 3 screen points (a click). The blur, pixelate and cover
// boxes are made so; the other tools make theirs their own way.
class ManiementCreation : public ManiementObjets {
public:
    using ManiementObjets::ManiementObjets;
    void presser(const Pointeur& pointeur) final;

protected:
    // The new object at `point`, in the tool's settings.
    virtual moteur::Objet nouvelObjet(QPointF point) const;
    // Starts the new object.
    virtual void creer(const moteur::Objet& objet);

    void tracer(const Pointeur& pointeur) override;
    void valider() override;
    bool abandonner() override;
    Geste gesteEnCours() const override;

private:
    std::shared_ptr<CalqueObjet> calque_;  // the object being dragged out
};

}  // namespace pravik
