#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/detourage/Segmenteur.h"
#include "engine/modele/Pravik.h"
#include "engine/selection/Masque.h"
#include "Pravik/PravikToile/gestes/ContexteToile.h"

namespace pravik {

class VueToile;

// The removal of a photo's background from a canvas: the subject is lifted,
// off the main thread for a large photo, and everything else cleared as one
// undo step of the canvas.
class DetourageToile {
public:
    using Retouches = ContexteHistorique::Retouches;

    explicit DetourageToile(VueToile& vue);

    // The segmentation used; none: the system's.
    void setSegmenteur(std::shared_ptr<moteur::Segmenteur> segmenteur) { segmenteur_ = std::move(segmenteur); }
    // Lifts the subject of the drawing as it is now on a worker thread,
    // showing the busy pointer meanwhile; back on the main thread `fini` gets
    // the subject (none when none was found). Nothing is called when the
    // drawing changed in between or the canvas went, and nothing starts while
    // a lifting runs.
    void detourerEnFond(std::function<void(std::optional<moteur::Masque>)> fini);
    bool detourageEnCours() const { return detourageEnCours_; }

    // Clears everything but the subject; false when no subject was found.
    bool supprimerArrierePlan();
    // The same with a subject lifted beforehand.
    bool supprimerArrierePlan(const std::optional<moteur::Masque>& sujet);
    // Puts back a background and the tiles a removal changed; registers the
    // inverse, so undo and redo alternate.
    void remettreArrierePlan(moteur::Fond fond, const Retouches& retouches);

private:
    void enregistrerArrierePlan(moteur::Fond fond, Retouches retouches);

    VueToile& vue_;
    std::shared_ptr<moteur::Segmenteur> segmenteur_;
    bool detourageEnCours_ = false;
};

}  // namespace pravik
