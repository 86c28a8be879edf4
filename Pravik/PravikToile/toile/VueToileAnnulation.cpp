// Undo steps of the canvas. An element-list step keeps the element list from
// before the change (objects as values, paint layers shared) and the former
// images of the tiles it changed; a whole-drawing step keeps a snapshot of the
// drawing. Restoring either registers its inverse under the same name, so that
// undo and redo alternate.
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

void VueToile::setAnnulations(Annulations* annulations)
{
    if (annulations_)
        disconnect(annulations_, &Annulations::avantRejouer, this, nullptr);
    annulations_ = annulations;
    // A gesture or a text in progress becomes a step of its own first: the
    // undo then takes it back, and a redo brings it again.
    if (annulations_)
        connect(annulations_, &Annulations::avantRejouer, this, [this] {
            terminerGeste();
            texte_.terminerEdition();
        });
}

void VueToile::enregistrerEtape(const QString& nom, std::function<void()> restauration)
{
    derniereModif_.reset();
    if (!annulations_)
        return;
    annulations_->enregistrer(this, std::move(restauration));
    annulations_->setNomAction(nom);
}

void VueToile::enregistrerAnnulation(const QString& nom, std::vector<moteur::Element> elements, Retouches retouches)
{
    enregistrerEtape(nom, [this, nom, elements = std::move(elements), retouches = std::move(retouches)] {
        restaurer(nom, elements, retouches);
    });
}

VueToile::Retouches VueToile::restaurerRetouches(const Retouches& retouches)
{
    Retouches inverses;
    for (const auto& [calque, retouche] : retouches)
        inverses.emplace_back(calque, calque->restaurer(*retouche));
    return inverses;
}

void VueToile::restaurer(const QString& nom, std::vector<moteur::Element> elements, const Retouches& retouches)
{
    auto avant = std::move(pravik_.elements);
    Retouches inverses = restaurerRetouches(retouches);
    const bool nombreChange = avant.size() != elements.size();
    pravik_.elements = std::move(elements);
    enregistrerAnnulation(nom, std::move(avant), std::move(inverses));
    if (!retouches.empty() || nombreChange)
        rafraichirEffets();
    synchroniserCalques();
    appelerSurModification();
}

void VueToile::restaurerTaille(const moteur::EtatPravik& etat, const QString& nom)
{
    const moteur::EtatPravik actuel = pravik_.etat();
    pravik_.restaurer(etat);
    enregistrerTaille(actuel, nom);
    adapterTaille();
}

void VueToile::enregistrerTaille(const moteur::EtatPravik& etat, const QString& nom)
{
    enregistrerEtape(nom, [this, etat, nom] { restaurerTaille(etat, nom); });
}

void VueToile::ajouterObjet(const moteur::Objet& objet, const QString& nom)
{
    auto avant = pravik_.elements;
    pravik_.elements.insert(pravik_.elements.begin() + std::ptrdiff_t(pravik_.indexPourAjouter(objet)),
                            moteur::Element(objet));
    enregistrerAnnulation(nom, std::move(avant), {});
    synchroniserCalques();
    appelerSurModification();
}

}  // namespace pravik
