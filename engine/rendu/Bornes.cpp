/*
 * Measures an object for redrawing and for hit tests. A raw box is found for its kind, then
 * widened into the area to redraw or, for shapes hit by their area, by the caller's tolerance.
 * Stroked shapes are tested by distance to their outline instead, curves through sampled points.
 */
#include "engine/rendu/Bornes.h"

#include <algorithm>
#include <cmath>

#include "engine/rendu/Chemins.h"
#include "engine/rendu/Texte.h"

namespace moteur::Rendu {

namespace {

double distance(QPointF p, QPointF q) { return std::hypot(p.x() - q.x(), p.y() - q.y()); }

// Projects p on the line and clamps the foot to the segment. The floor of 1 avoids a division by
// zero when a equals b: lambda is then 0 and the distance is to a.
double distanceAuSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double lambda = QPointF::dotProduct(p - a, d) / std::max(1.0, QPointF::dotProduct(d, d));
    return distance(p, a + std::clamp(lambda, 0.0, 1.0) * d);
}

bool unPointAMoinsDe(const std::vector<QPointF>& points, QPointF p, double seuil)
{
    return std::any_of(points.begin(), points.end(), [&](QPointF q) { return distance(p, q) < seuil; });
}

}  // namespace

Rectangle zoneBrute(const Objet& o)
{
    switch (o.genre) {
    case Genre::ligne:
        return Rectangle::depuis(cheminSegment(o).boundingRect());
    case Genre::fleche:
        return o.controle ? Rectangle::depuis(cheminSegment(o).boundingRect()) : o.rect();
    case Genre::texte:
        return miseEnPage(o).cadre;
    case Genre::numero: {
        const double r = 0.9 * o.taillePolice;
        return Rectangle(o.a.x() - r, o.a.y() - r, 2 * r, 2 * r);
    }
    case Genre::crayon: {
        if (o.points.empty())
            return {};
        Rectangle boite(o.points.front().x(), o.points.front().y(), 0, 0);
        for (QPointF p : o.points)
            boite = boite.reunion(Rectangle(p.x(), p.y(), 0, 0));
        return boite;
    }
    case Genre::cadre: case Genre::ellipse: case Genre::surligneur: case Genre::flou:
    case Genre::pixels: case Genre::cache: case Genre::image:
        break;
    }
    return o.rect();
}

Rectangle zone(const Objet& o)
{
    // An arrow's heads reach 0.62 × 5.5 times the drawn thickness from its
    // line, and a thin arrow is drawn at least 1 thick: measure with that.
    const double marge = o.genre == Genre::fleche ? 4 * std::max(o.epaisseur, 1.0) : 0.5 * o.epaisseur + 2;
    return zoneBrute(o).agrandi(marge, marge).entier();
}

bool touche(const Objet& o, QPointF p, double t)
{
    const double e = o.epaisseur;
    switch (o.genre) {
    case Genre::ligne:
        if (!o.controle)
            return distanceAuSegment(p, o.a, o.b) < t + e;
        [[fallthrough]];
    case Genre::fleche:
        return unPointAMoinsDe(echantillons(o, 40), p, t + e + 2);
    case Genre::cadre:
        // With t = 4 and e = 2, the band runs from 6 outside the edge to 6 inside.
        if (!o.plein)
            return o.rect().agrandi(t + e, t + e).contient(p) && !o.rect().agrandi(-(t + e), -(t + e)).contient(p);
        break;
    case Genre::ellipse:
        if (!o.plein) {
            const Rectangle r = o.rect();
            const double rx = std::max(1.0, r.largeur / 2), ry = std::max(1.0, r.hauteur / 2);
            // q is 1 on the outline; its gap from 1 is scaled back by the shorter radius. With rx
            // = 100 and ry = 50, a point 55 above the centre gives q = 1.1, hence 5.
            const double q = std::hypot((p.x() - r.milieuX()) / rx, (p.y() - r.milieuY()) / ry);
            return std::abs(q - 1) * std::min(rx, ry) < t + e;
        }
        break;
    case Genre::crayon:
        return unPointAMoinsDe(o.points, p, t + e);
    case Genre::surligneur: case Genre::texte: case Genre::numero: case Genre::flou:
    case Genre::pixels: case Genre::cache: case Genre::image:
        break;
    }
    return zoneBrute(o).agrandi(t, t).contient(p);
}

}  // namespace moteur::Rendu
