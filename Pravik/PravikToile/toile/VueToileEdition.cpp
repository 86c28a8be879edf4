// Changes of the chosen objects made without dragging them: one operation
// applies a change to each, writes back those that changed and registers one
// step; quick successive edits of the same kind on the same objects merge.
// Also their deletion, duplication and restacking, and the reaction to a
// change of tool.
#include <algorithm>

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "SoclevaUI/temps/Clock.h"
#include "Pravik/PravikToile/gestes/ManiementNumero.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

using moteur::Element;
using moteur::Objet;

namespace {

// Successive edits of one kind on the same objects within this time make one step.
constexpr double fenetreFusion = 1.2;

}  // namespace

// Works on copies: each chosen object is copied, changed and written back only if it now differs,
// so a change without effect leaves no undo step. An id whose object is no longer in the drawing
// is skipped.
void VueToile::modifierSelection(const QString& nom, const std::function<void(Objet&)>& changement)
{
    auto avant = pravik_.elements;
    bool change = false;
    for (const QUuid& id : idsSelection_) {
        auto objet = pravik_.objet(id);
        if (!objet)
            continue;
        Objet modifie = *objet;
        changement(modifie);
        if (modifie == *objet)
            continue;
        pravik_.remplacer(modifie);
        change = true;
    }
    if (!change)
        return;

    const double maintenant = socleva::Clock::current().now();
    // When the edit merges, no step is added: the one already registered holds the elements from
    // before the first edit of the series, so a single undo takes the whole series back.
    if (!fusionneAvecPrecedente(nom, idsSelection_, maintenant))
        enregistrerAnnulation(nom, std::move(avant), {});
    // Must follow enregistrerAnnulation, which resets derniereModif_ through enregistrerEtape. The
    // time is renewed at each edit, so the window slides: edits at 0, 1 and 2 s make one step
    // although the last comes 2 s after the first.
    noterModif(nom, idsSelection_, maintenant);
    synchroniserCalques();
    appelerSurModification();
}

// The ids must match in order as well as in content. Any step registered through enregistrerEtape
// clears derniereModif_, so no edit merges across it.
bool VueToile::fusionneAvecPrecedente(const QString& nom, const QList<QUuid>& ids, double maintenant) const
{
    // A clock set back counts as within the window.
    return derniereModif_ && derniereModif_->nom == nom && derniereModif_->ids == ids &&
           maintenant - derniereModif_->quand < fenetreFusion;
}

void VueToile::noterModif(const QString& nom, const QList<QUuid>& ids, double maintenant)
{
    derniereModif_ = DerniereModif{nom, ids, maintenant};
}

// Nudges repeated quickly under the same name merge into one step, through modifierSelection.
void VueToile::deplacerSelection(const QString& nom, double dx, double dy)
{
    modifierSelection(nom, [&](Objet& o) { o.deplacer(dx, dy); });
}

void VueToile::supprimerSelection()
{
    if (idsSelection_.empty())
        return;
    // Taken before both the erasure and the renumbering, so that undo brings back the old numbers
    // too.
    auto avant = pravik_.elements;
    bool numeroSupprime = false;
    std::erase_if(pravik_.elements, [&](const Element& e) {
        if (std::find(idsSelection_.begin(), idsSelection_.end(), e.id()) == idsSelection_.end())
            return false;
        numeroSupprime |= e.objet() && e.objet()->genre == moteur::Genre::numero;
        return true;
    });
    if (numeroSupprime)
        renumeroter();
    idsSelection_.clear();
    enregistrerAnnulation("Supprimer", std::move(avant), {});
    synchroniserCalques();
    appelerSurModification();
}

// Gives the number objects the values 1 to n in the order of their present numbers, not of their
// stacking; equal numbers keep their order in the drawing. With 3 deleted from 1, 2, 3, 4, 5, the
// objects 4 and 5 become 3 and 4. It registers no step: the caller's copy of the elements covers
// it.
void VueToile::renumeroter()
{
    std::vector<Objet> numeros;
    for (const Objet& o : pravik_.objets())
        if (o.genre == moteur::Genre::numero)
            numeros.push_back(o);
    std::stable_sort(numeros.begin(), numeros.end(), [](const Objet& a, const Objet& b) { return a.numero < b.numero; });
    for (std::size_t i = 0; i < numeros.size(); ++i) {
        if (numeros[i].numero == std::int64_t(i + 1))
            continue;
        numeros[i].numero = std::int64_t(i + 1);
        pravik_.remplacer(numeros[i]);
    }
}

// Puts each copy just above its original and returns the new ids. Without enregistrer there is no
// step, the choice stays on the originals and no modification is announced: all that is left to
// the caller.
QList<QUuid> VueToile::dupliquer(bool enregistrer, double dx, double dy)
{
    auto avant = pravik_.elements;
    QList<QUuid> nouveaux;
    for (const QUuid& id : idsSelection_) {
        auto objet = pravik_.objet(id);
        // Looked up again on each pass, since an earlier copy may have shifted the positions.
        const auto position = pravik_.index(id);
        if (!objet || !position)
            continue;
        Objet copie = *objet;
        copie.id = QUuid::createUuid();
        copie.deplacer(dx, dy);
        if (copie.genre == moteur::Genre::numero)
            copie.numero = ManiementNumero::numeroSuivant(pravik_);
        pravik_.elements.insert(pravik_.elements.begin() + std::ptrdiff_t(*position + 1), Element(copie));
        nouveaux.push_back(copie.id);
    }
    if (nouveaux.empty())
        return nouveaux;
    if (!enregistrer) {
        synchroniserCalques();
        return nouveaux;
    }
    enregistrerAnnulation("Dupliquer", std::move(avant), {});
    synchroniserCalques();
    idsSelection_ = nouveaux;
    mettreAJourSelection();
    appelerSurModification();
    return nouveaux;
}

// Gathers the chosen elements into one block, in their present relative order, and puts it back
// among the others at index p.
void VueToile::changerOrdre(Ordre ordre)
{
    if (idsSelection_.empty())
        return;
    const auto avant = pravik_.elements;
    std::vector<Element> choisis, autres;
    std::optional<std::size_t> premier, dernier;
    for (std::size_t i = 0; i < avant.size(); ++i) {
        const bool choisi = std::find(idsSelection_.begin(), idsSelection_.end(), avant[i].id()) != idsSelection_.end();
        (choisi ? choisis : autres).push_back(avant[i]);
        if (choisi) {
            premier = premier.value_or(i);
            dernier = i;
        }
    }
    if (choisis.empty())
        return;
    const auto k = std::ptrdiff_t(choisis.size());
    const auto nAutres = std::ptrdiff_t(autres.size());
    std::ptrdiff_t p = 0;
    switch (ordre) {
    case Ordre::premierPlan: p = nAutres; break;
    // dernier - k + 1 others lie below the highest chosen element; one more is passed. In A B C D
    // with B chosen, p = 1 - 1 + 2 = 2 among A C D, giving A C B D. The clamp holds a block
    // already at the top.
    case Ordre::avancer: p = std::clamp(std::ptrdiff_t(*dernier) - k + 2, std::ptrdiff_t(0), nAutres); break;
    // premier others lie below the lowest chosen element; the block goes under the nearest of
    // them. With C chosen in A B C D, p = 1, giving A C B D.
    case Ordre::reculer: p = std::clamp(std::ptrdiff_t(*premier) - 1, std::ptrdiff_t(0), nAutres); break;
    case Ordre::arrierePlan: p = 0; break;
    }
    autres.insert(autres.begin() + p, choisis.begin(), choisis.end());
    // Same order as before, as when the top element is brought forward: no step is registered.
    if (std::equal(autres.begin(), autres.end(), avant.begin(), avant.end(),
                   [](const Element& a, const Element& b) { return a.id() == b.id(); }))
        return;
    pravik_.elements = std::move(autres);
    enregistrerAnnulation("Ordre", avant, {});
    synchroniserCalques();
    // A stored effect is reused as long as its box is the same, so a change in what lies beneath
    // it goes unnoticed unless the stored ones are dropped here.
    rafraichirEffets();
    appelerSurModification();
}

void VueToile::outilChange()
{
    const Outil outil = atelier_.outil();
    // A tool that works on the paint leaves no object chosen.
    if (fiche(outil).peinture) {
        idsSelection_.clear();
        mettreAJourSelection();
    }
    if (outil != Outil::pinceau) {
        affichage_->peindreSur(nullptr);  // two images of the view's size, kept for the brush alone
        minuteurPinceau_.stop();
    } else {
        minuteurPinceau_.start();
    }
    // Rebuilds the cursor for the new tool; while the space bar is held, the hand stays on screen.
    installerCurseurs();
}

void VueToile::toutChoisir()
{
    // Chosen before the ids are set, because outilChange empties the choice for tools that work on
    // the paint.
    atelier_.choisirOutil(Outil::selection);
    QList<QUuid> ids;
    for (const Objet& o : pravik_.objets())
        ids.push_back(o.id);
    idsSelection_ = ids;
    mettreAJourSelection();
}

}  // namespace pravik
