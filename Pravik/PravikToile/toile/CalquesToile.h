#pragma once

#include <QUuid>

#include "engine/calques/CalquePeinture.h"

namespace pravik {

class VueToile;

// What the layers panel does to a canvas's elements: paint layers added,
// hidden or shown, faded, and any element moved or deleted, each as an undo
// step of the canvas.
class CalquesToile {
public:
    explicit CalquesToile(VueToile& vue);

    // A new named layer on top, made the active one.
    void nouveauCalque();
    void basculerVisibiliteCalque(const moteur::CalquePtr& calque);
    // Quick successive changes of one layer make one step.
    void definirOpaciteCalque(const moteur::CalquePtr& calque, double opacite);
    // Moves an element `pas` places: +1 swaps it with the one above, -1 with
    // the one below; nothing when it would leave the stack.
    void deplacerCalque(const QUuid& id, int pas);
    // Deletes a paint layer, or an object as the deletion of the chosen objects.
    void supprimerCalque(const QUuid& id);

private:
    // After an undo or redo set the layer's visibility: registers the opposite.
    void restaurerCalques(const moteur::CalquePtr& calque);
    void enregistrerVisibilite(const moteur::CalquePtr& calque);
    void calqueChange();  // a layer's look changed: effects, panel, hook

    VueToile& vue_;
};

}  // namespace pravik
