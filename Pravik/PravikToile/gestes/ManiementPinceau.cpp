/*
 * Paints or erases by driving the strokes of one or more paint layers together. The press opens a
 * stroke on each layer concerned and stores them in trait_ with the former element list; drags
 * feed them, and the release or a cancel closes them. A layer whose stroke was opened must get its
 * finTrait, which both endings see to before they record or restore anything.
 */
#include "Pravik/PravikToile/gestes/ManiementPinceau.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/gestes/Curseurs.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"

namespace pravik {

using moteur::CalquePtr;

namespace {

// Kept below 1 so that a smoothing of 1 still moves the point by 0.08 of the distance instead of
// freezing it.
constexpr double coefficientLissage = 0.92;

}  // namespace

void ManiementPinceau::presser(const Pointeur& pointeur)
{
    const Atelier& atelier = toile_.atelier();
    // Copied before calqueAPeindre, which may add a layer: the copy must describe the drawing
    // without it.
    auto avant = toile_.pravik().elements;
    moteur::Pinceau pinceau;
    pinceau.couleur = atelier.couleur();
    pinceau.taille = atelier.taillePinceau();
    // The eraser ignores the opacity setting and works at full strength.
    pinceau.opacite = gomme() ? 1.0 : atelier.opacite();
    pinceau.gomme = gomme();

    std::vector<CalquePtr> calques;
    if (gomme()) {
        for (const CalquePtr& calque : toile_.pravik().calques())
            if (calque->visible())
                calques.push_back(calque);
    } else {
        calques.push_back(toile_.affichage().calqueAPeindre());
        toile_.affichage().suivreTraits(calques.front());
    }
    for (const CalquePtr& calque : calques)
        calque->debutTrait(pointeur.point, pointeur.pression, pinceau);
    // Whether a stroke is smoothed is settled here: lisser looks only at pointLisse_, so raising
    // the setting from 0 during a stroke changes nothing.
    pointLisse_.reset();
    if (!gomme() && atelier.lissage() > 0)
        pointLisse_ = pointeur.point;
    trait_ = Trait{std::move(calques), std::move(avant)};
}

std::vector<QPointF> ManiementPinceau::lisser(QPointF position)
{
    if (!pointLisse_)
        return {position};
    // The point goes a share k of the way to the pointer. With a smoothing of 0.5, k is 1 - 0.92 ×
    // 0.5 = 0.54: from x = 0 towards x = 100 it reaches 54, then 78.84 if the pointer stays there.
    const double k = 1 - coefficientLissage * toile_.atelier().lissage();
    const QPointF q = *pointLisse_ + k * (position - *pointLisse_);
    pointLisse_ = q;
    return {q};
}

void ManiementPinceau::glisser(const Pointeur& pointeur)
{
    if (!trait_)
        return;
    for (const QPointF& point : lisser(pointeur.point))
        for (const CalquePtr& calque : trait_->calques)
            calque->ajouterAuTrait(point, pointeur.pression);
}

void ManiementPinceau::relacher()
{
    auto trait = std::exchange(trait_, std::nullopt);
    if (!trait)
        return;
    toile_.affichage().montrerTraits();
    pointLisse_.reset();
    ContexteHistorique::Retouches retouches;
    for (const CalquePtr& calque : trait->calques)
        if (auto retouche = calque->finTrait())
            retouches.emplace_back(calque, std::move(retouche));
    // No retouch and an unchanged element count mean that nothing happened. A layer added at the
    // press makes the counts differ, so the step is recorded even without changed pixels.
    if (retouches.empty() && toile_.pravik().elements.size() == trait->avant.size())
        return;
    const QString nom =
        toile_.atelier().outil() == Outil::gomme ? QStringLiteral("Gomme") : QStringLiteral("Pinceau");
    toile_.historique().validerRetouche(nom, std::move(trait->avant), std::move(retouches));
}

bool ManiementPinceau::annuler()
{
    auto trait = std::exchange(trait_, std::nullopt);
    if (!trait)
        return false;
    toile_.affichage().montrerTraits();
    pointLisse_.reset();
    for (const CalquePtr& calque : trait->calques) {
        if (const auto retouche = calque->finTrait()) {
            calque->toutFondre();  // a brush record is whole once merged
            calque->restaurer(*retouche);
        }
    }
    // The former list comes back whole, which drops a layer added at the press; the displayed
    // layers are then brought in line with it.
    toile_.pravik().elements = std::move(trait->avant);
    toile_.objets().synchroniserCalques();
    return true;
}

Geste ManiementPinceau::geste() const
{
    if (trait_)
        return geste::Peinture{};
    return geste::Aucun{};
}

QCursor ManiementPinceau::curseur(double taillePinceau, double zoom, double dpr) const
{
    return curseurPinceau(taillePinceau * zoom, dpr);
}

}  // namespace pravik
