/*
 * Collects the pointer's path during a drag while a translucent line shows it in the overlay, and
 * changes pixels only at the release. The stroke is then widened into a mask, healed from the
 * drawing's image, and laid on a corrections layer as one undo step. The trace exists only between
 * press and release, so its presence also tells whether a gesture is in progress.
 */
#include "Pravik/PravikToile/gestes/ManiementCorrecteur.h"

#include <QPainterPathStroker>
#include <algorithm>

#include "design-tokens/Tokens.h"
#include "engine/correction/Correcteur.h"
#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/gestes/Curseurs.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/selection/Masque.h"

namespace pravik {

using moteur::CalquePtr;

namespace {

const QString nomCorrections = QStringLiteral("Corrections");

}  // namespace

void ManiementCorrecteur::presser(const Pointeur& pointeur)
{
    auto couche = moteur::Couche::creer();
    couche->setCadre(toile_.objets().apercu()->cadre());
    const auto& a = Tokens::brand().accent;
    moteur::StyleTrait style;
    style.couleur = QColor::fromRgbF(float(a.r), float(a.g), float(a.b), 0.5f);
    style.largeur = toile_.atelier().taillePinceau();
    style.bouts = Qt::RoundCap;
    style.jonctions = Qt::RoundJoin;
    // The path starts empty and is first filled by a drag, so a plain click shows no line.
    couche->setForme(moteur::Couche::Forme{QPainterPath(), std::nullopt, style});
    toile_.objets().apercu()->ajouter(couche);
    trace_ = Trace{{pointeur.point}, std::move(couche)};
}

void ManiementCorrecteur::glisser(const Pointeur& pointeur)
{
    if (!trace_)
        return;
    trace_->points.push_back(pointeur.point);
    // Works on a copy of the shape, so that colour, width and caps set at the press carry over and
    // only the path is replaced.
    auto forme = *trace_->couche->forme();
    forme.chemin = polyligne(trace_->points);
    trace_->couche->setForme(std::move(forme));
}

void ManiementCorrecteur::relacher()
{
    // Emptied before healing starts, so the gesture already reads as finished while the canvas is
    // being updated.
    auto trace = std::exchange(trace_, std::nullopt);
    if (!trace)
        return;
    trace->couche->retirerDuParent();
    corriger(std::move(trace->points));
}

bool ManiementCorrecteur::annuler()
{
    auto trace = std::exchange(trace_, std::nullopt);
    if (!trace)
        return false;
    trace->couche->retirerDuParent();
    return true;
}

Geste ManiementCorrecteur::geste() const
{
    if (trace_)
        return geste::Correction{};
    return geste::Aucun{};
}

QCursor ManiementCorrecteur::curseur(double taillePinceau, double zoom, double dpr) const
{
    return curseurPinceau(taillePinceau * zoom, dpr);
}

void ManiementCorrecteur::corriger(std::vector<QPointF> points)
{
    if (points.empty())
        return;
    // A click without movement heals a short segment under the click; so
    // does a press whose drags never left the press point, whose polyline
    // would have no length and so no outline.
    const QPointF premier = points.front();
    // Exact comparison: any point that differs from the first keeps the stroke as drawn. Otherwise
    // a click at (10, 10) becomes the segment to (10.5, 10), which the round caps widen to about
    // the brush's disc.
    if (std::all_of(points.begin(), points.end(), [&](QPointF p) { return p == premier; }))
        points = {premier, premier + QPointF(0.5, 0)};
    moteur::Pravik& pravik = toile_.pravik();
    QPainterPathStroker contour;
    contour.setWidth(toile_.atelier().taillePinceau());
    contour.setCapStyle(Qt::RoundCap);
    contour.setJoinStyle(Qt::RoundJoin);
    const auto masque = moteur::Masque::forme(contour.createStroke(polyligne(points)), pravik.taille());
    if (!masque)
        return;
    const auto soigne = moteur::Correcteur::corriger(pravik.imageSousMasques(), *masque);
    // Both early returns come before the layer is looked up, so a stroke that heals nothing leaves
    // no empty layer behind.
    if (!soigne)
        return;
    // Must be copied before calqueCorrections, which may insert a layer: the undo step needs the
    // list without it.
    auto avant = pravik.elements;
    const CalquePtr cible = calqueCorrections();
    auto retouche = cible->poser(soigne->image, soigne->zone, moteur::ModeFusion::normal);
    // The step carries both the earlier element list and the pixel change, so a layer added for
    // this stroke belongs to the same step.
    toile_.historique().validerRetouche(QStringLiteral("Correcteur"), std::move(avant), {{cible, std::move(retouche)}});
}

CalquePtr ManiementCorrecteur::calqueCorrections()
{
    // The topmost paint layer, objects skipped: reused when it is a visible,
    // fully opaque "Corrections" layer, so that successive healing strokes
    // gather in one layer; otherwise a new one goes just above it.
    moteur::Pravik& pravik = toile_.pravik();
    auto& elements = pravik.elements;
    // Searched from the back, since the end of the list is the top of the drawing.
    const auto haut = std::find_if(elements.rbegin(), elements.rend(), [](const auto& e) { return e.calque(); });
    if (haut != elements.rend()) {
        const CalquePtr& calque = haut->calque();
        if (calque->nom() == nomCorrections && calque->visible() && calque->opacite() == 1.0)
            return calque;
    }
    CalquePtr nouveau = moteur::CalquePeinture::vierge(QUuid::createUuid(), pravik.largeur(), pravik.hauteur());
    nouveau->setNom(nomCorrections);
    // The base of a reverse iterator is the place just after its element: with a paint layer at 0
    // and an object at 1, the new layer goes in at 1, between them. Without a paint layer it goes
    // to the bottom, under every object.
    const auto position = haut == elements.rend() ? elements.begin() : haut.base();
    elements.insert(position, moteur::Element(nouveau));
    // The list was changed directly, so the display has to be told.
    toile_.objets().synchroniserCalques();
    return nouveau;
}

}  // namespace pravik
