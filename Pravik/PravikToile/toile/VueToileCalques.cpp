// What the layers panel does to the drawing's elements: paint layers added,
// hidden or shown, faded, and any element moved one place or deleted, each
// as an undo step.
#include "Pravik/PravikToile/outils/Atelier.h"
#include "SoclevaUI/temps/Clock.h"
#include "Pravik/PravikToile/toile/VueToile.h"

#include <algorithm>

namespace pravik {

using moteur::CalquePtr;

namespace {

const QString nomOpacite = QStringLiteral("Opacité");

}  // namespace

void VueToile::nouveauCalque()
{
    auto avant = pravik_.elements;
    const std::size_t n = pravik_.calques().size();
    CalquePtr calque = moteur::CalquePeinture::vierge(QUuid::createUuid(), pravik_.largeur(), pravik_.hauteur());
    calque->setNom(QStringLiteral("Peinture %1").arg(n + 1));
    pravik_.elements.emplace_back(calque);
    enregistrerAnnulation(QStringLiteral("Nouveau calque"), std::move(avant), {});
    atelier_.setCalqueActif(calque->id());
    synchroniserCalques();
    appelerSurModification();
}

void VueToile::basculerVisibiliteCalque(const CalquePtr& calque)
{
    calque->setVisible(!calque->visible());
    enregistrerVisibilite(calque);
    if (annulations_)
        annulations_->setNomAction(QStringLiteral("Masquer le calque"));
    calqueChange();
}

void VueToile::restaurerCalques(const CalquePtr& calque)
{
    enregistrerVisibilite(calque);
    calqueChange();
}

void VueToile::enregistrerVisibilite(const CalquePtr& calque)
{
    if (!annulations_)
        return;
    const bool visible = calque->visible();
    annulations_->enregistrer(this, [this, calque, visible] {
        calque->setVisible(!visible);
        restaurerCalques(calque);
    });
}

void VueToile::definirOpaciteCalque(const CalquePtr& calque, double opacite)
{
    const double ancienne = calque->opacite();
    calque->setOpacite(opacite);
    const double maintenant = socleva::Clock::current().now();
    const QList<QUuid> ids{calque->id()};
    // The undo and redo of a step always register their inverse, however
    // soon they follow the change, or the step would be lost.
    const bool restauration = annulations_ && (annulations_->enAnnulation() || annulations_->enRetablissement());
    if (annulations_ && (restauration || !fusionneAvecPrecedente(nomOpacite, ids, maintenant))) {
        annulations_->enregistrer(this, [this, calque, ancienne] { definirOpaciteCalque(calque, ancienne); });
        annulations_->setNomAction(nomOpacite);
    }
    derniereModif_ = DerniereModif{nomOpacite, ids, maintenant};
    calqueChange();
}

void VueToile::deplacerCalque(const QUuid& id, int pas)
{
    const auto i = pravik_.index(id);
    if (!i)
        return;
    const auto j = std::int64_t(*i) + pas;
    if (j < 0 || j >= std::int64_t(pravik_.elements.size()))
        return;
    auto avant = pravik_.elements;
    // One place is a swap with the neighbour; farther (a row dragged in the
    // layers list) the elements passed over each shift by one.
    auto& elements = pravik_.elements;
    const auto debut = elements.begin();
    if (pas > 0)
        std::rotate(debut + std::ptrdiff_t(*i), debut + std::ptrdiff_t(*i) + 1, debut + std::ptrdiff_t(j) + 1);
    else
        std::rotate(debut + std::ptrdiff_t(j), debut + std::ptrdiff_t(*i), debut + std::ptrdiff_t(*i) + 1);
    enregistrerAnnulation(pas < 1 ? QStringLiteral("Descendre") : QStringLiteral("Monter"), std::move(avant), {});
    synchroniserCalques();
    rafraichirEffets();
    appelerSurModification();
}

void VueToile::supprimerCalque(const QUuid& id)
{
    const auto i = pravik_.index(id);
    if (!i)
        return;
    if (!pravik_.elements[*i].calque()) {
        idsSelection_ = {id};
        mettreAJourSelection();
        supprimerSelection();
        return;
    }
    auto avant = pravik_.elements;
    pravik_.elements.erase(pravik_.elements.begin() + std::ptrdiff_t(*i));
    enregistrerAnnulation(QStringLiteral("Supprimer le calque"), std::move(avant), {});
    synchroniserCalques();
    rafraichirEffets();
    appelerSurModification();
}

void VueToile::calqueChange()
{
    rafraichirEffets();
    atelier_.setVersion(atelier_.version() + 1);
    appelerSurModification();
}

}  // namespace pravik
