/*
 * Rectangle arithmetic in doubles, where null (no rectangle at all) is kept apart from empty (a
 * place with zero width or height). Null gives null in an intersection, a move or a growth, but is
 * neutral in a union. Operations that build a new rectangle go through standard() first, so edges
 * are compared in one orientation.
 */
#include "engine/socle/Rectangle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace moteur {

namespace {
constexpr double infini = std::numeric_limits<double>::infinity();
}

Rectangle Rectangle::nul() { return {infini, infini, 0, 0}; }

Rectangle Rectangle::entre(QPointF a, QPointF b)
{
    // The corners may come in any order: (5, 5) and (2, 1) first give sizes of -3 and -4, which
    // standard() turns round.
    return Rectangle(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()).standard();
}

Rectangle Rectangle::depuis(const QRectF& r) { return Rectangle(r.x(), r.y(), r.width(), r.height()).standard(); }

bool Rectangle::estVide() const { return estNul() || largeur == 0 || hauteur == 0; }

Rectangle Rectangle::intersection(const Rectangle& autre) const
{
    if (estNul() || autre.estNul())
        return nul();
    const Rectangle a = standard(), b = autre.standard();
    const double x0 = std::max(a.x, b.x);
    const double y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.largeur, b.x + b.largeur);
    const double y1 = std::min(a.y + a.hauteur, b.y + b.hauteur);
    // Rectangles that only touch give an empty, not a null, intersection.
    if (x1 < x0 || y1 < y0)
        return nul();
    return {x0, y0, x1 - x0, y1 - y0};
}

Rectangle Rectangle::reunion(const Rectangle& autre) const
{
    if (estNul())
        return autre.standard();
    if (autre.estNul())
        return standard();
    // An empty rectangle that is not null still counts here: its position stretches the union.
    const Rectangle a = standard(), b = autre.standard();
    const double x0 = std::min(a.x, b.x);
    const double y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.largeur, b.x + b.largeur) - x0, std::max(a.y + a.hauteur, b.y + b.hauteur) - y0};
}

Rectangle Rectangle::agrandi(double dx, double dy) const
{
    if (estNul())
        return nul();
    const Rectangle s = standard();
    Rectangle r(s.x - dx, s.y - dy, s.largeur + 2 * dx, s.hauteur + 2 * dy);
    // Negative margins shrink. A width of 10 with dx = -5 leaves an empty rectangle of width 0;
    // with dx = -6 it would be -2, hence null.
    if (r.largeur < 0 || r.hauteur < 0)
        return nul();
    return r;
}

Rectangle Rectangle::decale(double dx, double dy) const
{
    if (estNul())
        return nul();
    const Rectangle s = standard();
    return {s.x + dx, s.y + dy, s.largeur, s.hauteur};
}

Rectangle Rectangle::entier() const
{
    if (estNul())
        return nul();
    // Rounds outwards so nothing is lost: a span from 1.2 to 3.7 becomes 1 to 4, a width of 3.
    const double x0 = std::floor(minX()), y0 = std::floor(minY());
    return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
}

bool Rectangle::contient(QPointF p) const
{
    if (estVide())
        return false;
    // The far edges are excluded, so a point on the border shared by two adjacent rectangles
    // belongs to just one.
    return p.x() >= minX() && p.x() < maxX() && p.y() >= minY() && p.y() < maxY();
}

bool Rectangle::contient(const Rectangle& autre) const
{
    if (estNul() || autre.estNul())
        return false;
    return autre.minX() >= minX() && autre.maxX() <= maxX() && autre.minY() >= minY() && autre.maxY() <= maxY();
}

// Sharing only an edge or a corner does not count, since that intersection is empty.
bool Rectangle::coupe(const Rectangle& autre) const { return !intersection(autre).estVide(); }

}  // namespace moteur
