#pragma once

#include <QCursor>
#include <QPointF>
#include <QPainterPath>
#include <Qt>
#include <memory>
#include <vector>

#include "Pravik/PravikToile/gestes/Geste.h"
#include "Pravik/PravikToile/outils/Outil.h"

namespace pravik {

class ContexteToile;

// The pointer over the canvas at a press or a drag, in drawing points.
struct Pointeur {
    QPointF point;
    Qt::KeyboardModifiers touches;
    double pression = 1;  // a tablet's, 1 for a mouse
    int clics = 1;        // 2 for the press of a double click

    bool maj() const { return touches & Qt::ShiftModifier; }
};

// What one tool does on a canvas: a press starts its gesture,
// drags advance it, the release commits it and Escape drops it. What the
// gesture shows while it lasts goes into the canvas's overlay nodes. The
// canvas sends every event to the object the catalogue made for its current
// tool (see creerManiement), keeps the drawing, its display and the undo
// history, and pans with the space bar whatever the tool.
class Maniement {
public:
    Maniement(ContexteToile& toile, const FicheOutil& fiche) : toile_(toile), fiche_(fiche) {}
    virtual ~Maniement() = default;
    Maniement(const Maniement&) = delete;
    Maniement& operator=(const Maniement&) = delete;

    virtual void presser(const Pointeur& pointeur) = 0;
    // Drags and releases without a gesture in progress do nothing.
    virtual void glisser(const Pointeur&) {}
    // Commits the gesture where the last drag left it.
    virtual void relacher() {}
    // Drops the gesture: the drawing, the choice and the view are left as
    // they were at its press, and no step is registered. Whether there was
    // a gesture to drop.
    virtual bool annuler() { return false; }
    // The kind of gesture in progress.
    virtual Geste geste() const { return geste::Aucun{}; }
    // The cursor over the drawing; `taillePinceau` is in drawing pixels.
    virtual QCursor curseur(double taillePinceau, double zoom, double dpr) const;

protected:
    ContexteToile& toile_;
    const FicheOutil& fiche_;  // the catalogue's row of the tool this object works for
};

// An open polyline through the points.
QPainterPath polyligne(const std::vector<QPointF>& points);

}  // namespace pravik
