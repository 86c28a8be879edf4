#pragma once

#include <QPointF>

#include "engine/objets/Objet.h"
#include "engine/socle/Rectangle.h"

namespace moteur::Rendu {

// The rectangle of the object's geometry, without stroke or arrow heads: the
// tight box of a curve, the layout of a text, the disc of a step, the box of a
// pencil's points ((0, 0, 0, 0) without points).
Rectangle zoneBrute(const Objet& objet);

// The raw bounds grown by a margin that covers the drawn stroke and arrow
// heads, on whole units: what must be redrawn when the object changes.
Rectangle zone(const Objet& objet);

// Whether p, with the caller's tolerance in drawing units, touches the object:
// its stroke for lines, arrows, outlines and pencil strokes, its area otherwise.
bool touche(const Objet& objet, QPointF p, double tolerance);

}  // namespace moteur::Rendu
