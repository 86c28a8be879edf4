/*
 * Builds the paths of segments, pencil strokes and arrows, and samples curves as points. Arrow
 * shapes are laid out from a unit direction and its normal, with heads that shrink on short
 * arrows. A two-part arrow makes its heads first, because their necks decide where the shaft
 * starts and ends.
 */
#include "engine/rendu/Chemins.h"

#include <algorithm>
#include <cmath>

namespace moteur::Rendu {

namespace {

double longueur(QPointF d) { return std::hypot(d.x(), d.y()); }
QPointF normale(QPointF u) { return {-u.y(), u.x()}; }  // left of the direction

}  // namespace

QPainterPath cheminSegment(const Objet& o)
{
    QPainterPath chemin(o.a);
    if (o.controle)
        chemin.quadTo(*o.controle, o.b);
    else
        chemin.lineTo(o.b);
    return chemin;
}

QPainterPath cheminLisse(const std::vector<QPointF>& points)
{
    QPainterPath chemin;
    if (points.empty())
        return chemin;
    chemin.moveTo(points.front());
    if (points.size() == 1)
        return chemin;
    // Each inner point is a control point and each curve ends at a midpoint, where the next leaves
    // in the same direction. Two points give just the final line.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        chemin.quadTo(points[i], (points[i] + points[i + 1]) / 2);
    chemin.lineTo(points.back());
    return chemin;
}

QPainterPath fleche(QPointF a, QPointF b, double w)
{
    const QPointF d = b - a;
    const double len = std::max(1.0, longueur(d));
    const QPointF u = d / len, n = normale(u);
    // With w = 4, a length of 100 gives L = 22, but a length of 20 gives L = 9.
    const double L = std::min(5.5 * w, 0.45 * len), H = 0.62 * L;
    const QPointF base = b - L * u;
    QPainterPath chemin(a + 0.45 * w * n);
    for (QPointF p : {base + 0.9 * w * n, base + H * n, b, base - H * n, base - 0.9 * w * n, a - 0.45 * w * n})
        chemin.lineTo(p);
    chemin.closeSubpath();
    return chemin;
}

Pointe pointeFleche(QPointF pointe, QPointF depuis, double L, double H)
{
    const QPointF d = pointe - depuis;
    const QPointF u = d / std::max(0.001, longueur(d)), n = normale(u);
    const QPointF base = pointe - L * u;
    QPainterPath triangle(pointe);
    triangle.lineTo(base + H * n);
    triangle.lineTo(base - H * n);
    triangle.closeSubpath();
    return {triangle, pointe - 0.7 * L * u};
}

CheminsFleche cheminsFleche(const Objet& o)
{
    const double w = std::max(o.epaisseur, 1.0);
    // A quadratic curve's end tangents pass through its control point, so both heads aim along the
    // curve.
    const QPointF direction = o.controle.value_or((o.a + o.b) / 2);
    // At 0.4 of the distance each, two heads on a straight arrow cannot meet.
    const double L = std::min(5.5 * w, 0.4 * longueur(o.b - o.a)), H = 0.62 * L;
    CheminsFleche chemins;
    const Pointe finale = pointeFleche(o.b, direction, L, H);
    chemins.pointes.addPath(finale.triangle);
    QPointF debut = o.a;
    if (o.deuxPointes == true) {
        const Pointe initiale = pointeFleche(o.a, direction, L, H);
        chemins.pointes.addPath(initiale.triangle);
        debut = initiale.cou;
    }
    chemins.fut.moveTo(debut);
    if (o.controle)
        chemins.fut.quadTo(*o.controle, finale.cou);
    else
        chemins.fut.lineTo(finale.cou);
    return chemins;
}

std::vector<QPointF> echantillons(const Objet& o, int n)
{
    n = std::max(n, 1);
    const QPointF c = o.controle.value_or((o.a + o.b) / 2);
    std::vector<QPointF> points;
    points.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n, s = 1 - t;
        // With the midpoint as c this reduces to s·a + t·b, evenly spaced points on the segment.
        points.push_back(s * s * o.a + 2 * s * t * c + t * t * o.b);
    }
    return points;
}

}  // namespace moteur::Rendu
