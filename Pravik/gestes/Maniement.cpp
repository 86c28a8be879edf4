/*
 * Turns a tool into the object that handles its gestures on the canvas, and provides two things
 * for such objects: a default cursor and a path through a list of points. Several tools share one
 * class, so creerManiement also passes the tool itself, by which the object can tell them apart,
 * as ManiementForme does for the arrow.
 */
#include "Pravik/gestes/Maniement.h"

#include "Pravik/gestes/ManiementBaguette.h"
#include "Pravik/gestes/ManiementCorrecteur.h"
#include "Pravik/gestes/ManiementCreation.h"
#include "Pravik/gestes/ManiementForme.h"
#include "Pravik/gestes/ManiementLasso.h"
#include "Pravik/gestes/ManiementNumero.h"
#include "Pravik/gestes/ManiementPinceau.h"
#include "Pravik/gestes/ManiementPipette.h"
#include "Pravik/gestes/ManiementPot.h"
#include "Pravik/gestes/ManiementRectangleZone.h"
#include "Pravik/gestes/ManiementSelection.h"
#include "Pravik/gestes/ManiementSurligneur.h"
#include "Pravik/gestes/ManiementTampon.h"
#include "Pravik/gestes/ManiementTexte.h"

namespace pravik {

// The crosshair is the same whatever the three arguments are.
QCursor Maniement::curseur(double, double, double) const { return QCursor(Qt::CrossCursor); }

std::unique_ptr<Maniement> creerManiement(Outil outil, ContexteToile& toile)
{
    switch (outil) {
    case Outil::selection: return std::make_unique<ManiementSelection>(toile, outil);
    case Outil::zone: return std::make_unique<ManiementRectangleZone>(toile, outil);
    case Outil::lasso: return std::make_unique<ManiementLasso>(toile, outil);
    case Outil::baguette: return std::make_unique<ManiementBaguette>(toile, outil);
    case Outil::pinceau:
    case Outil::gomme: return std::make_unique<ManiementPinceau>(toile, outil);
    case Outil::pot: return std::make_unique<ManiementPot>(toile, outil);
    case Outil::pipette: return std::make_unique<ManiementPipette>(toile, outil);
    case Outil::correcteur: return std::make_unique<ManiementCorrecteur>(toile, outil);
    case Outil::ligne:
    case Outil::fleche:
    case Outil::cadre:
    case Outil::ellipse: return std::make_unique<ManiementForme>(toile, outil);
    case Outil::texte: return std::make_unique<ManiementTexte>(toile, outil);
    case Outil::surligneur: return std::make_unique<ManiementSurligneur>(toile, outil);
    case Outil::numero: return std::make_unique<ManiementNumero>(toile, outil);
    case Outil::tampon: return std::make_unique<ManiementTampon>(toile, outil);
    // These three need no class of their own and use ManiementCreation directly, which
    // ManiementForme builds upon.
    case Outil::flou:
    case Outil::pixels:
    case Outil::cache: return std::make_unique<ManiementCreation>(toile, outil);
    }
    // Reached only by a value that matches no case. Without a default label, a compiler that
    // checks switches can point out a tool left out above.
    return nullptr;
}

QPainterPath polyligne(const std::vector<QPointF>& points)
{
    QPainterPath chemin;
    // An empty list gives an empty path; front() must not be called on it.
    if (points.empty())
        return chemin;
    // A single point yields this move and no segment; three points yield two segments, and the
    // path is left open.
    chemin.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        chemin.lineTo(points[i]);
    return chemin;
}

}  // namespace pravik
