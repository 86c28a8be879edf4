#include "SoclevaUI/mascot/MascotBody.h"

namespace socleva {

const MascotBody& MascotBody::round()
{
    static const MascotBody rond{[](const QRectF& r) {
                                     QPainterPath p;
                                     p.addEllipse(r);
                                     return p;
                                 },
                                 1, SuiteEyes::width, SuiteEyes::height, SuiteEyes::gap, -0.05, 0};
    return rond;
}

// Angles below run from +x towards +y (downwards) and each lobe turns with
// increasing angle, over the top of its circle. Qt counts angles the other way
// round, hence the negated start and sweep.
QPainterPath heartEyePath(const QRectF& r)
{
    const double x0 = r.x(), y0 = r.y(), w = r.width(), h = r.height();
    const double rayon = 0.25 * w;
    auto lobe = [&](QPainterPath& p, double cx, double debut, double balayage) {
        p.arcTo(QRectF(cx - rayon, y0 + 0.28 * h - rayon, 2 * rayon, 2 * rayon), -debut, -balayage);
    };
    QPainterPath p;
    p.moveTo(x0 + 0.5 * w, y0 + h);
    p.cubicTo(x0 + 0.32 * w, y0 + 0.82 * h, x0, y0 + 0.6 * h, x0, y0 + 0.32 * h);
    lobe(p, x0 + 0.25 * w, 170, 190);  // 170° → 360°
    lobe(p, x0 + 0.75 * w, 180, 190);  // 180° → 370°
    p.cubicTo(x0 + w, y0 + 0.6 * h, x0 + 0.68 * w, y0 + 0.82 * h, x0 + 0.5 * w, y0 + h);
    p.closeSubpath();
    return p;
}

QPainterPath happyEyePath(const QRectF& r)
{
    QPainterPath p;
    p.moveTo(r.left(), r.bottom());
    p.quadTo(QPointF(r.center().x(), r.top() - 0.9 * r.height()), QPointF(r.right(), r.bottom()));
    return p;
}

}  // namespace socleva
