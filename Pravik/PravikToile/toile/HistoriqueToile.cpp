// Undo steps of the canvas. An element-list step keeps the element list from
// before the change (objects as values, paint layers shared) and the former
// images of the tiles it changed; a whole-drawing step keeps a snapshot of the
// drawing. Restoring either registers its inverse under the same name, so that
// undo and redo alternate. The steps belong to the canvas: they go with it.
#include "Pravik/PravikToile/toile/HistoriqueToile.h"

#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

namespace {

// Successive edits of one kind on the same objects within this time make one step.
constexpr double fenetreFusion = 1.2;

}  // namespace

HistoriqueToile::HistoriqueToile(VueToile& vue) : vue_(vue) {}

HistoriqueToile::~HistoriqueToile()
{
    QObject::disconnect(avantRejouer_);
    // The steps registered here call back into the canvas.
    if (annulations_)
        annulations_->retirer(&vue_);
}

void HistoriqueToile::setAnnulations(Annulations* annulations)
{
    QObject::disconnect(avantRejouer_);
    annulations_ = annulations;
    // A gesture or a text in progress becomes a step of its own first: the
    // undo then takes it back, and a redo brings it again.
    if (annulations_)
        avantRejouer_ = QObject::connect(annulations_, &Annulations::avantRejouer, &vue_,
                                         [this] { vue_.terminerEnCours(); });
}

void HistoriqueToile::appelerSurModification()
{
    ++generation_;
    if (surModification)
        surModification();
}

void HistoriqueToile::enregistrerEtape(const QString& nom, std::function<void()> restauration)
{
    derniereModif_.reset();
    if (!annulations_)
        return;
    annulations_->enregistrer(&vue_, std::move(restauration));
    annulations_->setNomAction(nom);
}

void HistoriqueToile::enregistrerAnnulation(const QString& nom, std::vector<moteur::Element> elements,
                                            Retouches retouches)
{
    enregistrerEtape(nom, [this, nom, elements = std::move(elements), retouches = std::move(retouches)] {
        restaurer(nom, elements, retouches);
    });
}

void HistoriqueToile::validerRetouche(const QString& nom, std::vector<moteur::Element> avant, Retouches retouches)
{
    enregistrerAnnulation(nom, std::move(avant), std::move(retouches));
    vue_.objets().rafraichirEffets();
    appelerSurModification();
}

HistoriqueToile::Retouches HistoriqueToile::restaurerRetouches(const Retouches& retouches)
{
    Retouches inverses;
    for (const auto& [calque, retouche] : retouches)
        inverses.emplace_back(calque, calque->restaurer(*retouche));
    return inverses;
}

void HistoriqueToile::restaurer(const QString& nom, std::vector<moteur::Element> elements, const Retouches& retouches)
{
    moteur::Pravik& pravik = vue_.pravik();
    auto avant = std::move(pravik.elements);
    Retouches inverses = restaurerRetouches(retouches);
    const bool nombreChange = avant.size() != elements.size();
    pravik.elements = std::move(elements);
    enregistrerAnnulation(nom, std::move(avant), std::move(inverses));
    if (!retouches.empty() || nombreChange)
        vue_.objets().rafraichirEffets();
    vue_.objets().synchroniserCalques();
    appelerSurModification();
}

// The whole-drawing command: the one sequence by which crops, rotations,
// flips, adjustments and size changes of the whole drawing become one undo
// step holding a snapshot of the drawing from before.
void HistoriqueToile::commandeDessinEntier(const QString& nom, const std::function<void(moteur::Pravik&)>& operation)
{
    // Undo then takes back the operation alone.
    vue_.texte().terminerEditionAPart();
    const moteur::EtatPravik avant = vue_.pravik().etat();
    operation(vue_.pravik());
    enregistrerTaille(avant, nom);
    vue_.objets().adapterTaille();
}

void HistoriqueToile::restaurerTaille(const moteur::EtatPravik& etat, const QString& nom)
{
    const moteur::EtatPravik actuel = vue_.pravik().etat();
    vue_.pravik().restaurer(etat);
    enregistrerTaille(actuel, nom);
    vue_.objets().adapterTaille();
}

void HistoriqueToile::enregistrerTaille(const moteur::EtatPravik& etat, const QString& nom)
{
    enregistrerEtape(nom, [this, etat, nom] { restaurerTaille(etat, nom); });
}

bool HistoriqueToile::fusionner(const QString& nom, const QList<QUuid>& ids, double maintenant)
{
    // A clock set back counts as within the window.
    const bool fusion = derniereModif_ && derniereModif_->nom == nom && derniereModif_->ids == ids &&
                        maintenant - derniereModif_->quand < fenetreFusion;
    if (fusion && annulations_)
        annulations_->prolonger();
    return fusion;
}

void HistoriqueToile::noterModif(const QString& nom, const QList<QUuid>& ids, double maintenant)
{
    derniereModif_ = DerniereModif{nom, ids, maintenant};
}

}  // namespace pravik
