#pragma once

#include "Capture/PhotoEcran.h"
#include "plateforme/ResultatDe.h"

#include <optional>
#include <vector>

// The displays as the capture sees them: their photos and their windows. The
// windowing system's side lives in one implementation; tests put a fake in its
// place.
class Ecrans {
public:
    using Photos = moteur::ResultatDe<std::vector<PhotoEcran>, QString>;

    virtual ~Ecrans() = default;
    // A photo of every display, or of the display `seulement` alone (an empty
    // list when none has that identifier); the error's text says why it failed.
    virtual Photos photographier(const std::optional<QString>& seulement) = 0;
    // The window alone at `echelle` pixels per point, as it stood when the
    // displays were photographed; null when it cannot be captured (gone, refused).
    virtual QImage capturerFenetre(const FenetreVisible& fenetre, double echelle) = 0;
};
