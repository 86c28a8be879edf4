// The tools that change paint-layer pixels: brush and eraser strokes handed
// to the engine's stroke as the pointer moves, the paint bucket and the
// healing brush. Each change is one undo step holding the former tiles.
#include <QMouseEvent>
#include <QPainterPathStroker>
#include <QPointingDevice>
#include <algorithm>

#include "Tokens.h"
#include "correction/Correcteur.h"
#include "outils/Atelier.h"
#include "remplissage/Remplissage.h"
#include "selection/Masque.h"
#include "toile/VueToile.h"

namespace pravik {

using moteur::CalquePtr;

namespace {

// A stylus reading of 0.05 counts as 0.15, while 0.6 passes unchanged, so the lightest touch still
// leaves a mark.
constexpr double pressionMinimale = 0.15;
constexpr double coefficientLissage = 0.92;
// Also the key by which calqueCorrections finds the layer to reuse: once that layer is renamed,
// the next healing stroke starts a new one.
const QString nomCorrections = QStringLiteral("Corrections");

}  // namespace

// A single point gives a path with a start but no segment, which has no length to stroke;
// appliquerCorrection has to handle that case itself.
QPainterPath VueToile::polyligne(const std::vector<QPointF>& points)
{
    QPainterPath chemin;
    if (points.empty())
        return chemin;
    chemin.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        chemin.lineTo(points[i]);
    return chemin;
}

double VueToile::pression(const QSinglePointEvent& evenement)
{
    const auto* appareil = evenement.pointingDevice();
    const bool tablette = appareil && (appareil->type() == QInputDevice::DeviceType::Stylus ||
                                       appareil->type() == QInputDevice::DeviceType::Airbrush);
    // Devices other than a stylus or airbrush paint at full pressure, whatever value their points
    // report.
    if (!tablette || evenement.points().isEmpty())
        return 1.0;
    return std::max(pressionMinimale, double(evenement.points().front().pressure()));
}

// May add a layer to the drawing, so callers copy pravik_.elements first; a copy taken afterwards
// would already hold the new layer and undo could not remove it.
CalquePtr VueToile::calqueAPeindre()
{
    if (CalquePtr vise = calqueVise())
        return vise;
    const auto [calque, cree] = pravik_.calquePourPeindre();
    if (cree)
        synchroniserCalques();
    return calque;
}

void VueToile::commencerPeinture(QPointF point, double pression, bool gomme)
{
    // Copied before calqueAPeindre can add a layer: undo then takes that layer away too, and
    // relacherPeinture detects the addition by comparing sizes.
    auto avant = pravik_.elements;
    moteur::Pinceau pinceau;
    pinceau.couleur = atelier_.couleur();
    pinceau.taille = atelier_.taillePinceau();
    pinceau.opacite = gomme ? 1.0 : atelier_.opacite();
    pinceau.gomme = gomme;

    std::vector<CalquePtr> calques;
    if (gomme) {
        // The eraser cuts through every visible paint layer at once and leaves hidden ones
        // untouched, whereas the brush works on a single layer.
        for (const CalquePtr& calque : pravik_.calques())
            if (calque->visible())
                calques.push_back(calque);
    } else {
        calques.push_back(calqueAPeindre());
        affichage_->peindreSur(calques.front());
    }
    for (const CalquePtr& calque : calques)
        calque->debutTrait(point, pression, pinceau);
    pointLisse_.reset();
    // An empty pointLisse_ is what turns smoothing off in lisser, so the eraser follows the
    // pointer exactly.
    if (!gomme && atelier_.lissage() > 0)
        pointLisse_ = point;
    geste_ = geste::Peinture{std::move(calques), std::move(avant)};
}

std::vector<QPointF> VueToile::lisser(QPointF position)
{
    if (!pointLisse_)
        return {position};
    // The point covers a fraction k of its remaining distance to the pointer. With smoothing 0.5,
    // k is 0.54: from 0 towards a pointer at 100 it goes to 54, then to 78.84 if the pointer
    // reports 100 again. At smoothing 1, k is still 0.08, so the point keeps advancing.
    const double k = 1 - coefficientLissage * atelier_.lissage();
    const QPointF q = *pointLisse_ + k * (position - *pointLisse_);
    pointLisse_ = q;
    return {q};
}

void VueToile::glisserPeinture(const geste::Peinture& peinture, QPointF position, double pression)
{
    // lisser runs once per event, outside the layer loop, because each call advances pointLisse_;
    // calling it per layer would give each layer a different stroke.
    for (const QPointF& point : lisser(position))
        for (const CalquePtr& calque : peinture.calques)
            calque->ajouterAuTrait(point, pression);
}

void VueToile::relacherPeinture(geste::Peinture& peinture)
{
    montrerTrame();
    pointLisse_.reset();
    Retouches retouches;
    for (const CalquePtr& calque : peinture.calques)
        if (auto retouche = calque->finTrait())
            retouches.emplace_back(calque, std::move(retouche));
    // A layer added at the press counts as a change even when the stroke left no record. The
    // comparison has to come before peinture.avant is moved away below.
    if (retouches.empty() && pravik_.elements.size() == peinture.avant.size())
        return;
    const QString nom = atelier_.outil() == Outil::gomme ? QStringLiteral("Gomme") : QStringLiteral("Pinceau");
    enregistrerAnnulation(nom, std::move(peinture.avant), std::move(retouches));
    rafraichirEffets();
    appelerSurModification();
}

// Ends the stroke as a release does, but puts the former tiles back and registers no undo step.
void VueToile::abandonnerPeinture(geste::Peinture& peinture)
{
    montrerTrame();
    pointLisse_.reset();
    for (const CalquePtr& calque : peinture.calques) {
        if (const auto retouche = calque->finTrait()) {
            calque->toutFondre();  // a brush record is whole once merged
            calque->restaurer(*retouche);
        }
    }
    // The records above bring back pixels; the list brings back which layers exist, dropping one
    // added at the press.
    pravik_.elements = std::move(peinture.avant);
    synchroniserCalques();
}

void VueToile::remplirPot(QPointF point)
{
    // The region follows what the user sees, objects included; the new
    // pixels go into one paint layer.
    const QImage base = pravik_.aplatir();
    const int tolerance = int(atelier_.tolerance());
    const auto piece = moteur::Remplissage::remplir(base, point, atelier_.couleur(), tolerance);
    if (!piece)
        return;
    // Reached only once there is something to fill, so a click without effect adds neither a layer
    // nor an undo step.
    auto avant = pravik_.elements;
    const CalquePtr cible = calqueAPeindre();
    auto retouche = cible->poser(piece->image, piece->zone, moteur::ModeFusion::normal);
    enregistrerAnnulation(QStringLiteral("Pot de peinture"), std::move(avant), {{cible, std::move(retouche)}});
    rafraichirEffets();
    appelerSurModification();
}

void VueToile::commencerCorrection(QPointF point)
{
    auto trace = moteur::Couche::creer();
    trace->setCadre(racine_->cadre());
    const auto& a = Tokens::brand().accent;
    moteur::StyleTrait style;
    style.couleur = QColor::fromRgbF(float(a.r), float(a.g), float(a.b), 0.5f);
    style.largeur = atelier_.taillePinceau();
    style.bouts = Qt::RoundCap;
    style.jonctions = Qt::RoundJoin;
    // The path stays empty until the first drag. Width, caps and joins match the outline built in
    // appliquerCorrection, so the trace covers the area that will be healed.
    trace->setForme(moteur::Couche::Forme{QPainterPath(), std::nullopt, style});
    apercu_->ajouter(trace);
    geste_ = geste::Correction{{point}, std::move(trace)};
}

void VueToile::glisserCorrection(geste::Correction& correction, QPointF position)
{
    correction.points.push_back(position);
    // The shape is copied to keep its style; only the path is rebuilt, from all the points so far.
    auto forme = *correction.trace->forme();
    forme.chemin = polyligne(correction.points);
    correction.trace->setForme(std::move(forme));
}

void VueToile::relacherCorrection(const geste::Correction& correction)
{
    correction.trace->retirerDuParent();
    appliquerCorrection(correction.points);
}

void VueToile::appliquerCorrection(std::vector<QPointF> points)
{
    if (points.empty())
        return;
    // A click without movement heals a short segment under the click; so
    // does a press whose drags never left the press point, whose polyline
    // would have no length and so no outline.
    const QPointF premier = points.front();
    // With a brush of 20, the half-unit segment and its round caps give a spot 20.5 wide and 20
    // high.
    if (std::all_of(points.begin(), points.end(), [&](QPointF p) { return p == premier; }))
        points = {premier, premier + QPointF(0.5, 0)};
    QPainterPathStroker contour;
    contour.setWidth(atelier_.taillePinceau());
    contour.setCapStyle(Qt::RoundCap);
    contour.setJoinStyle(Qt::RoundJoin);
    const auto masque = moteur::Masque::forme(contour.createStroke(polyligne(points)), pravik_.taille());
    if (!masque)
        return;
    const auto soigne = moteur::Correcteur::corriger(pravik_.imageSousMasques(), *masque);
    if (!soigne)
        return;
    // Both early returns lie above, so a failed correction creates no layer. The copy precedes
    // calqueCorrections, which may insert one.
    auto avant = pravik_.elements;
    const CalquePtr cible = calqueCorrections();
    auto retouche = cible->poser(soigne->image, soigne->zone, moteur::ModeFusion::normal);
    enregistrerAnnulation(QStringLiteral("Correcteur"), std::move(avant), {{cible, std::move(retouche)}});
    rafraichirEffets();
    appelerSurModification();
}

CalquePtr VueToile::calqueCorrections()
{
    // The topmost paint layer, objects skipped: reused when it is a visible,
    // fully opaque "Corrections" layer, so that successive healing strokes
    // gather in one layer; otherwise a new one goes just above it.
    auto& elements = pravik_.elements;
    // The list runs from bottom to top, so the search starts at its end.
    const auto haut = std::find_if(elements.rbegin(), elements.rend(), [](const auto& e) { return e.calque(); });
    if (haut != elements.rend()) {
        const CalquePtr& calque = haut->calque();
        if (calque->nom() == nomCorrections && calque->visible() && calque->opacite() == 1.0)
            return calque;
    }
    CalquePtr nouveau = moteur::CalquePeinture::vierge(QUuid::createUuid(), pravik_.largeur(), pravik_.hauteur());
    nouveau->setNom(nomCorrections);
    // The base of a reverse iterator is the position just after its element. With paint A, object,
    // paint B, object, the search stops at B (index 2) and the new layer goes in at index 3, under
    // the last object. Without any paint layer it goes to the very bottom.
    const auto position = haut == elements.rend() ? elements.begin() : haut.base();
    // Inserting can invalidate both haut and position, so neither may be used after this.
    elements.insert(position, moteur::Element(nouveau));
    synchroniserCalques();
    return nouveau;
}

}  // namespace pravik
