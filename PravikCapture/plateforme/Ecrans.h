#pragma once

#include "PravikCapture/plateforme/PhotoEcran.h"
#include "engine/socle/ResultatDe.h"

#include <optional>
#include <vector>

namespace capture {

// The displays as the capture sees them: their photos and their windows. The
// windowing system's side lives in one implementation; tests put a fake in its
// place.
class Ecrans {
public:
    using Photos = moteur::ResultatDe<std::vector<PhotoEcran>, QString>;
    using Fenetre = moteur::ResultatDe<QImage, QString>;

    virtual ~Ecrans() = default;
    // Readies, ahead of the first capture, what a photo of every display
    // needs (its memory); a capture works without it, only later.
    virtual void preparer() {}
    // A photo of every display, or of the display `seulement` alone (an empty
    // list when none has that identifier), each with the visible windows of
    // other programs; the error's text says why it failed.
    virtual Photos photographier(const std::optional<QString>& seulement) = 0;
    // The window alone at `echelle` pixels per point; the error's text says why
    // it could not be captured (gone since the photo, refused).
    virtual Fenetre capturerFenetre(const FenetreVisible& fenetre, double echelle) = 0;
    // The capture that photographed the displays is over (a result or cancelled).
    virtual void terminerCapture() = 0;
};

}  // namespace capture
