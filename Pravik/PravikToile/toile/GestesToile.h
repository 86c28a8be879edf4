#pragma once

#include <QCursor>
#include <QPointF>
#include <map>
#include <memory>
#include <optional>

#include "Pravik/PravikToile/gestes/Geste.h"
#include "Pravik/PravikToile/gestes/Maniement.h"
#include "Pravik/PravikToile/outils/Outil.h"

class QKeyEvent;
class QMouseEvent;
class QSinglePointEvent;

namespace pravik {

class DefilementToile;
class VueToile;

// The pointer, the keys and the cursors of a canvas. A press goes to the
// current tool's object (see Maniement), which starts its gesture from the
// modifiers and what lies under the pointer; drags advance it; the release
// commits it. The space bar held makes a temporary hand whatever the tool;
// Escape drops a drag in progress; Delete and Escape act on the chosen
// objects or the zone; the arrows nudge the chosen objects; a tool's letter
// chooses it. The cursor follows the tool over the drawing and is the arrow
// around it.
class GestesToile final {
public:
    explicit GestesToile(VueToile& vue);
    ~GestesToile();

    // --- Pointer gestures.
    // A press of the left button, `clics` 2 for a double click.
    void presser(const QMouseEvent& evenement, int clics);
    // The pointer moved: a drag, or a hover that updates the cursor.
    void glisser(const QMouseEvent& evenement);
    // The kind of gesture in progress.
    Geste geste() const;
    // Drops the gesture in progress (Escape): the drawing, the choice and the
    // view are left as they were at its press, no step is registered and the
    // rest of the drag does nothing. Whether there was a gesture to drop.
    bool annulerGeste();
    // Ends the gesture in progress as its release would, where it stands: the
    // rest of the drag does nothing. An undo or redo ends it first, so that
    // it never runs under a stroke being painted.
    void terminerGeste();
    // While a canvas shows, every position of the pointer reaches the
    // program: Qt would otherwise merge the moves queued while it is busy
    // into the last one, and a fast zig-zag would come out as a straight line.
    void garderChaquePosition(bool garder);
    // The pressure of a press or drag: a tablet's, at least 0.15; 1 otherwise.
    static double pression(const QSinglePointEvent& evenement);

    // --- Keys: whether the canvas took the key.
    bool appuyer(const QKeyEvent& evenement);
    bool relacher(const QKeyEvent& evenement);
    // The keyboard went elsewhere.
    void perdreClavier();
    // The space bar is held: a press pans the view whatever the tool.
    bool espace() const { return espace_; }

    // --- Cursors.
    // Rebuilds the cursor of the current tool (after a change of zoom, a
    // choice of tool, the release of the space bar) and shows it at once.
    void installerCurseurs();
    // The pointer hovers at `pointEcran` (widget coordinates): the tool's
    // cursor over the drawing, the arrow around it.
    void mettreAJourCurseur(QPointF pointEcran);

private:
    // The object of `outil` in the catalogue of tools, made at its first use.
    Maniement& maniement(Outil outil);
    DefilementToile* defilementParent() const;  // the scroll view around, if any
    // The hand follows the pointer at `ecran` (global coordinates).
    void glisserMain(QPointF ecran);
    void relacherMain();
    bool toucheEspace();
    bool toucheEffacer();
    bool toucheEchap();
    bool toucheFleche(const QKeyEvent& evenement);
    bool toucheOutil(const QKeyEvent& evenement);
    void lacherEspace();

    VueToile& vue_;
    std::optional<geste::Main> main_;  // the hand in progress
    std::map<Outil, std::unique_ptr<Maniement>> maniements_;
    Maniement* actif_ = nullptr;  // the one the last press went to
    bool espace_ = false;
    QCursor curseurOutil_;  // made when installed, not at every movement
    std::optional<QPointF> survol_;  // the last hover position, widget coordinates
    bool gardePositions_ = false;  // counted among the canvases that keep every position
};

}  // namespace pravik
