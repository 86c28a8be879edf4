#pragma once

#include <QPointF>
#include <QRectF>
#include <cmath>

namespace moteur {

// A rectangle in y-up drawing coordinates: origin at the bottom-left corner,
// width and height never negative once standardised. It carries the rules the
// engine relies on: a null rectangle (the result of disjoint intersections),
// unions that ignore null operands, and containment that excludes the right
// and top edges (QRectF::contains includes them, which is wrong here).
struct Rectangle {
    double x = 0;
    double y = 0;
    double largeur = 0;
    double hauteur = 0;

    constexpr Rectangle() = default;
    constexpr Rectangle(double x_, double y_, double l, double h) : x(x_), y(y_), largeur(l), hauteur(h) {}

    static Rectangle nul();
    static Rectangle entre(QPointF a, QPointF b);  // spanned by two points
    static Rectangle depuis(const QRectF& r);

    // Inline, as standard(): every other operation asks them first, and
    // painting asks for thousands of rectangles a second.
    bool estNul() const { return std::isinf(x) || std::isinf(y); }
    bool estVide() const;  // null, or no area
    double minX() const { return standard().x; }
    double minY() const { return standard().y; }
    double maxX() const { const auto s = standard(); return s.x + s.largeur; }
    double maxY() const { const auto s = standard(); return s.y + s.hauteur; }
    double milieuX() const { const auto s = standard(); return s.x + s.largeur / 2; }
    double milieuY() const { const auto s = standard(); return s.y + s.hauteur / 2; }

    // Negative sizes flipped to positive.
    Rectangle standard() const
    {
        if (estNul())
            return nul();
        Rectangle r = *this;
        if (r.largeur < 0) { r.x += r.largeur; r.largeur = -r.largeur; }
        if (r.hauteur < 0) { r.y += r.hauteur; r.hauteur = -r.hauteur; }
        return r;
    }
    Rectangle intersection(const Rectangle& autre) const;
    Rectangle reunion(const Rectangle& autre) const;
    Rectangle agrandi(double dx, double dy) const;  // grown on every side; negative shrinks
    Rectangle decale(double dx, double dy) const;
    Rectangle entier() const;  // smallest integral rectangle that contains this one
    bool contient(QPointF p) const;
    bool contient(const Rectangle& autre) const;
    bool coupe(const Rectangle& autre) const;

    QRectF versQRectF() const { return {x, y, largeur, hauteur}; }
    bool operator==(const Rectangle&) const = default;
};

}  // namespace moteur
