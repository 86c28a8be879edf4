/*
 * Edits the element stack and the look of its paint layers, leaving an undo step behind. Adding,
 * moving and deleting copy the whole element list first, change it, then hand the old copy to the
 * history before the views are synchronised. Visibility and opacity change a layer in place, so
 * their steps hold only the previous value and register their own inverse when run, which is what
 * makes redo work. Each path that changes something ends with the history's modification hook.
 */
#include "Pravik/PravikToile/toile/CalquesToile.h"

#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "SoclevaUI/temps/Clock.h"
#include "Pravik/PravikToile/toile/VueToile.h"

#include <algorithm>

namespace pravik {

using moteur::CalquePtr;

namespace {

const QString nomOpacite = QStringLiteral("Opacité");

}  // namespace

CalquesToile::CalquesToile(VueToile& vue) : vue_(vue) {}

void CalquesToile::nouveauCalque()
{
    moteur::Pravik& pravik = vue_.pravik();
    // The list must be copied before the layer goes in, since this copy is what undo puts back.
    auto avant = pravik.elements;
    // Counted before the addition, so the first layer is named "Peinture 1".
    const std::size_t n = pravik.calques().size();
    CalquePtr calque = moteur::CalquePeinture::vierge(QUuid::createUuid(), pravik.largeur(), pravik.hauteur());
    calque->setNom(QStringLiteral("Peinture %1").arg(n + 1));
    pravik.elements.emplace_back(calque);
    vue_.historique().enregistrerAnnulation(QStringLiteral("Nouveau calque"), std::move(avant), {});
    vue_.atelier().setCalqueActif(calque->id());
    vue_.objets().synchroniserCalques();
    vue_.historique().appelerSurModification();
}

void CalquesToile::basculerVisibiliteCalque(const CalquePtr& calque)
{
    calque->setVisible(!calque->visible());
    // Must follow the change: the step captures the visibility it finds and restores the opposite.
    enregistrerVisibilite(calque);
    if (Annulations* annulations = vue_.historique().annulations())
        annulations->setNomAction(QStringLiteral("Masquer le calque"));
    calqueChange();
}

void CalquesToile::restaurerCalques(const CalquePtr& calque)
{
    enregistrerVisibilite(calque);
    calqueChange();
}

void CalquesToile::enregistrerVisibilite(const CalquePtr& calque)
{
    Annulations* annulations = vue_.historique().annulations();
    if (!annulations)
        return;
    // Hiding a layer captures false; undo then sets true and, through restaurerCalques, registers
    // a step that captured true, so redo hides it again.
    const bool visible = calque->visible();
    // The step goes with the canvas, as all of its steps do.
    annulations->enregistrer(&vue_, [this, calque, visible] {
        calque->setVisible(!visible);
        restaurerCalques(calque);
    });
}

void CalquesToile::definirOpaciteCalque(const CalquePtr& calque, double opacite)
{
    // Read before the change, as this is the value that undo returns to.
    const double ancienne = calque->opacite();
    calque->setOpacite(opacite);
    const double maintenant = socleva::Clock::current().now();
    const QList<QUuid> ids{calque->id()};
    // The undo and redo of a step always register their inverse, however
    // soon they follow the change, or the step would be lost.
    Annulations* annulations = vue_.historique().annulations();
    const bool restauration = annulations && (annulations->enAnnulation() || annulations->enRetablissement());
    // A merged change registers nothing, so the first step keeps its older value: dragging from
    // 1.0 to 0.8 to 0.6 in one merged run undoes straight to 1.0. During undo or redo the short
    // circuit skips fusionner altogether.
    if (annulations && (restauration || !vue_.historique().fusionner(nomOpacite, ids, maintenant))) {
        annulations->enregistrer(&vue_, [this, calque, ancienne] { definirOpaciteCalque(calque, ancienne); });
        annulations->setNomAction(nomOpacite);
    }
    vue_.historique().noterModif(nomOpacite, ids, maintenant);
    calqueChange();
}

void CalquesToile::deplacerCalque(const QUuid& id, int pas)
{
    moteur::Pravik& pravik = vue_.pravik();
    const auto i = pravik.index(id);
    if (!i)
        return;
    // Signed arithmetic, so that moving down from place 0 gives -1 and is refused below instead of
    // wrapping to a huge index.
    const auto j = std::int64_t(*i) + pas;
    if (j < 0 || j >= std::int64_t(pravik.elements.size()))
        return;
    auto avant = pravik.elements;
    // One place is a swap with the neighbour; farther (a row dragged in the
    // layers list) the elements passed over each shift by one.
    auto& elements = pravik.elements;
    const auto debut = elements.begin();
    // With A B C D, moving B (place 1) by +2 rotates places 1 to 3 and gives A C D B; moving C
    // (place 2) by -2 rotates places 0 to 2 and gives C A B D.
    if (pas > 0)
        std::rotate(debut + std::ptrdiff_t(*i), debut + std::ptrdiff_t(*i) + 1, debut + std::ptrdiff_t(j) + 1);
    else
        std::rotate(debut + std::ptrdiff_t(j), debut + std::ptrdiff_t(*i), debut + std::ptrdiff_t(*i) + 1);
    vue_.historique().enregistrerAnnulation(pas < 1 ? QStringLiteral("Descendre") : QStringLiteral("Monter"),
                                            std::move(avant), {});
    vue_.objets().synchroniserCalques();
    vue_.objets().rafraichirEffets();
    vue_.historique().appelerSurModification();
}

void CalquesToile::supprimerCalque(const QUuid& id)
{
    moteur::Pravik& pravik = vue_.pravik();
    const auto i = pravik.index(id);
    if (!i)
        return;
    // An element that is not a paint layer goes through the selection's own deletion, so this path
    // returns before registering a step here.
    if (!pravik.elements[*i].calque()) {
        vue_.edition().definirIdsSelection({id});
        vue_.edition().mettreAJourSelection();
        vue_.edition().supprimerSelection();
        return;
    }
    auto avant = pravik.elements;
    pravik.elements.erase(pravik.elements.begin() + std::ptrdiff_t(*i));
    vue_.historique().enregistrerAnnulation(QStringLiteral("Supprimer le calque"), std::move(avant), {});
    vue_.objets().synchroniserCalques();
    vue_.objets().rafraichirEffets();
    vue_.historique().appelerSurModification();
}

// The element list is untouched by a change of look, so synchroniserCalques is not called, unlike
// after an addition, move or deletion.
void CalquesToile::calqueChange()
{
    vue_.objets().rafraichirEffets();
    vue_.atelier().setVersion(vue_.atelier().version() + 1);
    vue_.historique().appelerSurModification();
}

}  // namespace pravik
