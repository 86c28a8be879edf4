/*
 * Draws a new object by dragging from its start to its end. The object lives in a provisional
 * layer in the overlay, not in the drawing, until the release adds it as one step. Dropping the
 * gesture therefore only has to remove that layer, whose pointer also marks a gesture in progress.
 */
#include "Pravik/PravikToile/gestes/ManiementCreation.h"

#include <QLineF>
#include <cmath>
#include <numbers>

#include "Pravik/PravikToile/gestes/CalqueObjet.h"
#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/outils/Atelier.h"

namespace pravik {

using moteur::Objet;

namespace {

// The end point of a new object pulled from its start to p. With Shift a
// segment snaps to the nearest multiple of 45° and keeps its length; any other
// kind spans a square.
QPointF extremite(const Objet& objet, QPointF p, bool maj)
{
    if (!maj)
        return p;
    const QPointF d = p - objet.a;
    if (moteur::estSegment(objet.genre)) {
        constexpr double pas = std::numbers::pi / 4;
        // A pull of (10, 4) lies at about 21.8°, rounds to 0° and ends about 10.77 to the right of
        // the start, its full length.
        const double angle = std::round(std::atan2(d.y(), d.x()) / pas) * pas;
        const double r = std::hypot(d.x(), d.y());
        return objet.a + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    // The longer side wins: (-30, 10) becomes (-30, 30). A zero component counts as positive.
    const double m = std::max(std::abs(d.x()), std::abs(d.y()));
    return objet.a + QPointF(d.x() < 0 ? -m : m, d.y() < 0 ? -m : m);
}

}  // namespace

void ManiementCreation::presser(const Pointeur& pointeur)
{
    // A press handled here creates nothing and ends before the choice is cleared.
    if (toucher(pointeur, fiche_.genre))
        return;
    toile_.edition().definirIdsSelection({});
    toile_.edition().mettreAJourSelection();
    creer(nouvelObjet(pointeur.point));
}

Objet ManiementCreation::nouvelObjet(QPointF point) const
{
    const Atelier& atelier = toile_.atelier();
    // Start and end coincide at first, so a press released without a drag has length 0 and is
    // discarded by valider.
    return Objet::creer(*fiche_.genre, point, point, atelier.couleur(), atelier.epaisseur(), 24);
}

void ManiementCreation::creer(const Objet& objet)
{
    calque_ = toile_.objets().calqueProvisoire(objet);
    toile_.objets().apercu()->ajouter(calque_->couche());
}

void ManiementCreation::tracer(const Pointeur& pointeur)
{
    if (!calque_)
        return;
    Objet o = calque_->objet();
    // Measured from the fixed start point, so successive drags replace the end instead of adding
    // up.
    o.b = extremite(o, pointeur.point, pointeur.maj());
    calque_->setObjet(o);
    toile_.objets().redessinerAEchelle(*calque_);
}

void ManiementCreation::valider()
{
    // The local pointer keeps the layer, and the object referred to below, alive after the member
    // is cleared.
    const auto calque = std::exchange(calque_, nullptr);
    if (!calque)
        return;
    calque->couche()->retirerDuParent();
    // The limit follows the zoom: at 0.5 drawing units per screen point, a length must exceed 1.5
    // units.
    const Objet& o = calque->objet();
    // Smaller than 3 screen points: a click, not a drawing.
    if (QLineF(o.a, o.b).length() > 3 * toile_.unite())
        toile_.edition().ajouterObjet(o, QString::fromUtf8(fiche_.nom));
}

bool ManiementCreation::abandonner()
{
    const auto calque = std::exchange(calque_, nullptr);
    if (!calque)
        return false;
    calque->couche()->retirerDuParent();
    return true;
}

Geste ManiementCreation::gesteEnCours() const
{
    if (calque_)
        return geste::Creation{};
    return geste::Aucun{};
}

}  // namespace pravik
