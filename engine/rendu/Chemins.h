#pragma once

#include <QPainterPath>
#include <QPointF>
#include <vector>

#include "engine/objets/Objet.h"

namespace moteur::Rendu {

// Move to a, then a quadratic curve to b through the control point, or a line.
QPainterPath cheminSegment(const Objet& objet);

// A pencil stroke smoothed through the midpoints of its points.
QPainterPath cheminLisse(const std::vector<QPointF>& points);

// The closed outline of a plain straight arrow from a to b: a shaft widening
// from 0.9·w to 1.8·w, then a head 5.5·w long at most.
QPainterPath fleche(QPointF a, QPointF b, double epaisseur);

struct Pointe {
    QPainterPath triangle;
    QPointF cou;  // where the shaft ends, inside the head
};
// The head triangle at `pointe`, pointing away from `depuis`.
Pointe pointeFleche(QPointF pointe, QPointF depuis, double longueur, double demiLargeur);

struct CheminsFleche {
    QPainterPath fut;      // to stroke, from a (or its head's neck) to the neck at b
    QPainterPath pointes;  // to fill
};
// The paths of a curved, dashed or double-headed arrow.
CheminsFleche cheminsFleche(const Objet& objet);

// The n + 1 points of the object's quadratic curve at parameters 0, 1/n, … 1;
// a straight segment uses its midpoint as control point.
std::vector<QPointF> echantillons(const Objet& objet, int nombre);

}  // namespace moteur::Rendu
