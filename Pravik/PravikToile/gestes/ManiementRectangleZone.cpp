/*
 * Drags out a rectangle between the press and the pointer, and makes a mask of it at the release.
 * trace_ lives from the press to the release or cancel, and its rectangle is the last one drawn.
 */
#include "Pravik/PravikToile/gestes/ManiementRectangleZone.h"

#include <cmath>

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"

namespace pravik {

using moteur::Rectangle;

void ManiementRectangleZone::commencer(const Pointeur& pointeur) { trace_ = Trace{pointeur.point, std::nullopt}; }

void ManiementRectangleZone::tracer(const Pointeur& pointeur)
{
    if (!trace_)
        return;
    const QPointF d = trace_->depart, p = pointeur.point;
    Rectangle r = Rectangle::entre(d, p);
    const double s = std::max(r.largeur, r.hauteur);
    // The longer side serves for both, and the square stays anchored at the press. From (100, 100)
    // to (70, 90), s is 30 and the square spans (70, 70) to (100, 100).
    if (pointeur.maj() && s > 0)
        r = Rectangle(p.x() < d.x() ? d.x() - s : d.x(), p.y() < d.y() ? d.y() - s : d.y(), s, s);
    QPainterPath chemin;
    chemin.addRect(r.versQRectF());
    toile_.zone().animerFourmis(chemin);
    trace_->rectangle = r;
}

void ManiementRectangleZone::valider()
{
    const auto trace = std::exchange(trace_, std::nullopt);
    if (!trace)
        return;
    const auto& r = trace->rectangle;
    // A click leaves no rectangle, and a side under 2 counts as a click too: the zone is emptied.
    if (!r || r->largeur < 2 || r->hauteur < 2)
        return toile_.zone().definirMasque(std::nullopt);
    // std::round takes halves away from zero.
    const double x0 = std::round(r->x), y0 = std::round(r->y);
    // The far edges are rounded, not the size: x = 10.4 with a width of 5.3 gives edges 10 and 16,
    // so a width of 6.
    const double x1 = std::round(r->x + r->largeur), y1 = std::round(r->y + r->hauteur);
    QPainterPath chemin;
    chemin.addRect(QRectF(x0, y0, x1 - x0, y1 - y0));
    toile_.zone().definirMasque(moteur::Masque::forme(chemin, toile_.pravik().taille()));
}

bool ManiementRectangleZone::abandonner()
{
    if (!std::exchange(trace_, std::nullopt))
        return false;
    remontrerZone();
    return true;
}

Geste ManiementRectangleZone::gesteEnCours() const
{
    if (trace_)
        return geste::Zone{};
    return geste::Aucun{};
}

}  // namespace pravik
