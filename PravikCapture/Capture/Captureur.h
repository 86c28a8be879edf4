#pragma once

#include "PravikCapture/Capture/Decompte.h"
#include "PravikCapture/Capture/ResultatSelection.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace capture {
class Ecrans;
class PanneauSelection;
class RaccourciGlobal;
class VueSelection;

// The capture controller, one per process: from a trigger (shortcut, menu,
// request of another program) to the finished image. It photographs every
// display, covers each with a picker over its frozen photo, and hands the zone
// cut from the photo to `termine` with the display's scale. Main thread only.
class Captureur final : public QObject {
public:
    explicit Captureur(Ecrans& ecrans);
    ~Captureur() override;

    // Receives every finished capture: the image in pixels and the scale of the
    // display on which it was chosen.
    std::function<void(const QImage&, double)> termine;
    // Receives the messages meant for the user.
    std::function<void(const QString&)> erreur;
    // The title of the latest capture: set after a window, none after a zone.
    std::optional<QString> dernierTitre;
    // The last zone chosen: its display and the zone in that display's view.
    std::optional<std::pair<QString, QRectF>> derniereZone;

    // Starts an interactive capture and returns at once; the photos and the
    // pickers follow from the event loop. Does nothing while a capture is
    // being photographed or picked.
    void capturer();
    // Shows `secondes`, …, 1 in the countdown, one a second, then captures.
    void capturerDans(int secondes);
    // Cuts the last zone from a new photo of its display without the picker;
    // an ordinary capture when there is no zone or its display is gone.
    void refaire();
    // Whether the screen may be recorded (always, on X11).
    bool autorisationEcran();
    // Readies, while nothing is captured, what a first capture would otherwise
    // make while the user waits: a hidden panel per display, drawn once, and
    // the photos' memory. Later captures only show them again.
    void preparer();

    const std::vector<std::unique_ptr<PanneauSelection>>& panneaux() const { return panneaux_; }
    Decompte& decompte() { return decompte_; }

    // The shortcut's callback, set by the assistant before the shortcut is taken.
    static std::function<void()> surRaccourci;
    // Takes the capture shortcut; logs when it cannot. Returns 0 when the
    // shortcut is this process's, else why not (RaccourciGlobal::inscrire).
    static int inscrireRaccourci(RaccourciGlobal& raccourci);
    static void raccourciRecu();

private:
    void photographier();
    static void cacherBulle();
    void montrerPanneaux(std::vector<PhotoEcran> photos);
    void terminer(const ResultatSelection& resultat, QScreen* ecran, VueSelection* vue);
    // A hidden panel of `ecran` kept from an earlier capture, else a new one.
    std::unique_ptr<PanneauSelection> panneauPour(QScreen* ecran);
    // Hides the panels and keeps them for the next capture.
    void fermerPanneaux();
    void tic(int restant);

    Ecrans& ecrans_;
    Decompte decompte_;
    std::vector<std::unique_ptr<PanneauSelection>> panneaux_;  // on the screen
    std::vector<std::unique_ptr<PanneauSelection>> reserve_;   // hidden, one per display at most
    bool enCours_ = false;  // photographing or picking: a second trigger is ignored
};

}  // namespace capture
