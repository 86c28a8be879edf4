/*
 * Keeps the undo and redo stacks, whose entries are groups of steps. Steps registered during one
 * turn of the event loop share a group and are undone together. Replaying a group sets mode_,
 * which sends whatever its actions register to the opposite stack: an action must therefore
 * register its own inverse for the change to be redone. The `change` signal keeps the menu
 * actions' text and state up to date.
 */
#include "annulation/Annulations.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>

#include "plateforme/FilePrincipale.h"

namespace pravik {

namespace {

QString libelle(const QString& verbe, const QString& nom)
{
    return nom.isEmpty() ? verbe : verbe + QLatin1Char(' ') + nom;
}

}  // namespace

Annulations::Annulations(QObject* parent) : QObject(parent) {}

Annulations::~Annulations() = default;

std::vector<Annulations::Groupe>& Annulations::pileEnCours()
{
    return mode_ == Mode::annulation ? retablir_ : annuler_;
}

void Annulations::enregistrer(const void* cible, std::function<void()> action)
{
    // A new change makes the redo steps obsolete, so they are dropped. During a replay they are
    // kept, and rejouer has already pushed the group that receives the step.
    if (mode_ == Mode::normal) {
        if (!groupeOuvert_)
            ouvrirGroupeDuTour();
        retablir_.clear();
    }
    pileEnCours().back().pas.push_back({cible, std::move(action)});
    emit change();
}

void Annulations::ouvrirGroupeDuTour()
{
    annuler_.push_back({});
    groupeOuvert_ = true;
    // The group ends with this turn of the event loop: the close runs once the
    // event being handled (and whatever it posted before) is done.
    moteur::filePrincipale().poster([soi = QPointer<Annulations>(this)] {
        if (soi)
            soi->fermerGroupe();
    });
}

void Annulations::fermerGroupe() { groupeOuvert_ = false; }

void Annulations::setNomAction(const QString& nom)
{
    auto& pile = pileEnCours();
    // With no group open, the top one belongs to an earlier change and must keep its name.
    if (pile.empty() || (mode_ == Mode::normal && !groupeOuvert_))
        return;
    pile.back().nom = nom;
    emit change();
}

QString Annulations::nomAnnulation() const { return annuler_.empty() ? QString() : annuler_.back().nom; }

QString Annulations::nomRetablissement() const { return retablir_.empty() ? QString() : retablir_.back().nom; }

void Annulations::annuler()
{
    if (mode_ != Mode::normal)
        return;
    // Still in normal mode: a step registered by a listener goes on the undo stack and is part of
    // what is undone next.
    emit avantRejouer();
    fermerGroupe();
    rejouer(annuler_, retablir_, Mode::annulation);
}

void Annulations::retablir()
{
    if (mode_ != Mode::normal)
        return;
    emit avantRejouer();
    fermerGroupe();
    rejouer(retablir_, annuler_, Mode::retablissement);
}

void Annulations::rejouer(std::vector<Groupe>& depuis, std::vector<Groupe>& vers, Mode mode)
{
    if (depuis.empty())
        return;
    // Taken off the stack first, so that an action calling retirer cannot alter the list being
    // run.
    Groupe groupe = std::move(depuis.back());
    depuis.pop_back();
    // The inverse group collects what the actions register while they run;
    // it keeps the name unless an action names it otherwise.
    vers.push_back({groupe.nom, {}});
    mode_ = mode;
    // Steps A, B, C are undone as C, B, A. Their inverses are registered in that order, so redoing
    // runs them from A to C.
    for (auto it = groupe.pas.rbegin(); it != groupe.pas.rend(); ++it)
        it->action();
    mode_ = Mode::normal;
    // Nothing registered means nothing to replay the other way, so no empty entry is left.
    if (vers.back().pas.empty())
        vers.pop_back();
    emit change();
}

void Annulations::retirer(const void* cible)
{
    for (auto* pile : {&annuler_, &retablir_}) {
        // `cible` is only compared as an address, so the object behind it need not be intact.
        for (auto& groupe : *pile)
            std::erase_if(groupe.pas, [cible](const Pas& p) { return p.cible == cible; });
        // An open group stays even when emptied: this turn may still add to it.
        const bool garderHaut = pile == &annuler_ && groupeOuvert_ && !pile->empty();
        const auto fin = garderHaut ? pile->end() - 1 : pile->end();
        pile->erase(std::remove_if(pile->begin(), fin, [](const Groupe& g) { return g.pas.empty(); }), fin);
    }
    emit change();
}

void Annulations::vider()
{
    annuler_.clear();
    retablir_.clear();
    // If the flag stayed set, the next enregistrer would open no group and call back() on an empty
    // stack.
    groupeOuvert_ = false;
    emit change();
}

QAction* Annulations::creerActionAnnuler(QObject* parent) { return creerAction(parent, false); }

QAction* Annulations::creerActionRetablir(QObject* parent) { return creerAction(parent, true); }

QAction* Annulations::creerAction(QObject* parent, bool retablissement)
{
    auto* action = new QAction(parent);
    action->setShortcut(retablissement ? QKeySequence::Redo : QKeySequence::Undo);
    const auto suivre = [this, action, retablissement] {
        action->setText(retablissement ? libelle(tr("Rétablir"), nomRetablissement())
                                       : libelle(tr("Annuler"), nomAnnulation()));
        action->setEnabled(retablissement ? peutRetablir() : peutAnnuler());
    };
    suivre();
    // With `action` as context, the connection ends when the action is deleted, and the lambda's
    // pointer to it is not used afterwards.
    connect(this, &Annulations::change, action, suivre);
    connect(action, &QAction::triggered, this, retablissement ? &Annulations::retablir : &Annulations::annuler);
    return action;
}

}  // namespace pravik
