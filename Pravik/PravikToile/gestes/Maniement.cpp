/*
 * Supplies the crosshair to tools that don't override the cursor, and the open path that pointer
 * strokes are drawn from.
 */
#include "Pravik/PravikToile/gestes/Maniement.h"

namespace pravik {

QCursor Maniement::curseur(double, double, double) const { return QCursor(Qt::CrossCursor); }

QPainterPath polyligne(const std::vector<QPointF>& points)
{
    QPainterPath chemin;
    if (points.empty())
        return chemin;
    // A single point gives a path without any line.
    chemin.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        chemin.lineTo(points[i]);
    return chemin;
}

}  // namespace pravik
