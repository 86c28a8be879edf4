// The chosen objects: their outline and handles, their publication to the
// tool settings, and the hit tests on which a press decides what it touched.
// Every size here is in screen points (drawing units divided by the zoom).
#include <algorithm>
#include <cmath>

#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/rendu/Bornes.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

using moteur::Couche;
using moteur::Objet;
using moteur::Rectangle;

std::vector<Objet> VueToile::objetsChoisis() const
{
    std::vector<Objet> objets;
    for (const QUuid& id : idsSelection_)
        if (auto objet = pravik_.objet(id))
            objets.push_back(std::move(*objet));
    return objets;
}

void VueToile::mettreAJourSelection()
{
    const std::vector<Objet> objets = objetsChoisis();
    const int n = int(objets.size());
    atelier_.setSelection(objets.empty() ? std::nullopt : std::optional<Objet>(objets.front()));
    if (atelier_.nombreChoisis() != n)
        atelier_.setNombreChoisis(n);

    const double u = unite();
    moteur::Lot lot;
    auto contour = *contourSelection_->forme();
    auto poignees = *poignees_->forme();
    contour.chemin = QPainterPath();
    poignees.chemin = QPainterPath();
    // Styled even when empty: the rubber band is drawn in the same outline.
    contour.trait->largeur = 1.5 * u;
    contour.trait->tirets = {5 * u, 4 * u};
    if (n > 0) {
        for (const Objet& objet : objets) {
            if (n == 1 && moteur::estSegment(objet.genre))
                continue;
            contour.chemin.addRect(moteur::Rendu::zoneBrute(objet).agrandi(3 * u, 3 * u).versQRectF());
        }
        poignees.trait->largeur = 1.5 * u;
        if (n == 1)
            for (const QPointF& p : pointsPoignees(objets.front()))
                poignees.chemin.addEllipse(QRectF(p.x() - 4.5 * u, p.y() - 4.5 * u, 9 * u, 9 * u));
    }
    contourSelection_->setForme(contour);
    poignees_->setForme(poignees);
}

void VueToile::basculerChoix(const QUuid& id)
{
    const auto position = std::find(idsSelection_.begin(), idsSelection_.end(), id);
    if (position == idsSelection_.end())
        idsSelection_.push_back(id);
    else
        idsSelection_.erase(position);
    mettreAJourSelection();
}

std::vector<QPointF> VueToile::pointsPoignees(const Objet& objet)
{
    switch (objet.genre) {
    case moteur::Genre::ligne:
    case moteur::Genre::fleche:
        return {objet.a, objet.b, objet.milieu()};
    case moteur::Genre::texte:
    case moteur::Genre::numero:
        return {};
    default:
        break;
    }
    // Counter-clockwise from the bottom-left corner (y up): even numbers are
    // corners, odd ones side midpoints, k and k + 4 opposite.
    const Rectangle r = moteur::Rendu::zoneBrute(objet);
    return {{r.minX(), r.minY()},    {r.milieuX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.milieuY()},
            {r.maxX(), r.maxY()},    {r.milieuX(), r.maxY()}, {r.minX(), r.maxY()}, {r.minX(), r.milieuY()}};
}

std::optional<int> VueToile::poigneeSous(QPointF point) const
{
    if (idsSelection_.size() != 1)
        return std::nullopt;
    const auto objet = pravik_.objet(idsSelection_.front());
    if (!objet)
        return std::nullopt;
    const double tolerance = 8 * unite();
    const auto points = pointsPoignees(*objet);
    for (std::size_t i = 0; i < points.size(); ++i)  // overlapping handles: the lowest number wins
        if (std::hypot(points[i].x() - point.x(), points[i].y() - point.y()) <= tolerance)
            return int(i);
    return std::nullopt;
}

std::optional<Objet> VueToile::objetSous(QPointF point, std::optional<moteur::Genre> genre) const
{
    const double tolerance = 6 * unite();
    // Paint layers neither stop nor hide anything.
    for (auto it = pravik_.elements.rbegin(); it != pravik_.elements.rend(); ++it)
        if (const Objet* objet = it->objet(); objet && objetTouche(*objet, genre, point, tolerance))
            return *objet;
    return std::nullopt;
}

bool VueToile::objetTouche(const Objet& objet, std::optional<moteur::Genre> genre, QPointF point, double tolerance)
{
    if (genre && objet.genre != *genre)
        return false;
    return moteur::Rendu::touche(objet, point, tolerance);
}

}  // namespace pravik
