/*
 * Keeps an undo stack and a redo stack of groups of actions, and replays the top group of one
 * while its inverse is built on the other. The mode decides which stack a registration reaches, so
 * an action can register its own inverse as it runs. GroupeAnnulation brackets a user action, and
 * groupeOuvert_ tells whether the next registration joins the top undo step or starts another. The
 * state numbers carried by each group give etat_ its value after a replay.
 */
#include "Pravik/PravikToile/annulation/Annulations.h"

#include <QAction>
#include <QKeySequence>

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
    if (mode_ == Mode::normal) {
        // Outside any group each registration is a step of its own, which
        // stays the one named until the next group begins.
        if (!groupeOuvert_ || profondeur_ == 0)
            annuler_.push_back({{}, {}, etat_, etat_});
        groupeOuvert_ = true;
        retablir_.clear();
        // The number comes from etats_, not etat_: after undoing from state 5 back to 3, a new
        // change leads from 3 to 6, so a number already given to other content is not used again.
        annuler_.back().apres = etat_ = ++etats_;
    }
    ++enregistrements_;
    pileEnCours().back().pas.push_back({cible, std::move(action)});
    emit change();
}

void Annulations::prolonger()
{
    if (mode_ != Mode::normal || annuler_.empty())
        return;
    annuler_.back().apres = etat_ = ++etats_;
    emit change();
}

void Annulations::commencerGroupe(bool aPart)
{
    // No group is pushed yet, so a user action that registers nothing leaves no empty step. A
    // joint nested group keeps the flag and so adds to the enclosing step.
    if (aPart || profondeur_ == 0)
        groupeOuvert_ = false;
    ++profondeur_;
}

void Annulations::terminerGroupe(bool aPart, bool ouvertAvant, std::uint64_t enregistrementsAvant)
{
    --profondeur_;
    // With the count at 7 both before and after a group apart, the enclosing step may be added to
    // again if it was open. At 8 the group apart has made a step, so the next registration starts
    // another.
    if (profondeur_ == 0)
        groupeOuvert_ = false;
    else if (aPart)
        groupeOuvert_ = ouvertAvant && enregistrements_ == enregistrementsAvant;
}

void Annulations::setNomAction(const QString& nom)
{
    auto& pile = pileEnCours();
    // A closed top step belongs to an earlier action and must keep its name.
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
    emit avantRejouer();
    groupeOuvert_ = false;  // what comes after the undo is a step of its own
    rejouer(annuler_, retablir_, Mode::annulation);
}

void Annulations::retablir()
{
    if (mode_ != Mode::normal)
        return;
    // A listener that registers an edit here clears the redo stack, and rejouer then finds it
    // empty and does nothing.
    emit avantRejouer();
    groupeOuvert_ = false;
    rejouer(retablir_, annuler_, Mode::retablissement);
}

void Annulations::rejouer(std::vector<Groupe>& depuis, std::vector<Groupe>& vers, Mode mode)
{
    if (depuis.empty())
        return;
    // Taken off the stack before it runs, so that actions which change the history cannot disturb
    // the group being iterated.
    Groupe groupe = std::move(depuis.back());
    depuis.pop_back();
    // The inverse group collects what the actions register while they run;
    // it keeps the name unless an action names it otherwise.
    vers.push_back({groupe.nom, {}, groupe.avant, groupe.apres});
    mode_ = mode;
    // Steps registered as A, B, C run as C, B, A and register their inverses in that order, so the
    // next replay runs them as A, B, C.
    for (auto it = groupe.pas.rbegin(); it != groupe.pas.rend(); ++it)
        it->action();
    mode_ = Mode::normal;
    etat_ = mode == Mode::annulation ? groupe.avant : groupe.apres;
    if (vers.back().pas.empty())
        vers.pop_back();
    emit change();
}

void Annulations::retirer(const void* cible)
{
    for (auto* pile : {&annuler_, &retablir_}) {
        for (auto& groupe : *pile)
            std::erase_if(groupe.pas, [cible](const Pas& p) { return p.cible == cible; });
        // The group being built stays even when emptied: its action may still add to it.
        const bool garderHaut = pile == &annuler_ && groupeOuvert_ && profondeur_ > 0 && !pile->empty();
        const auto fin = garderHaut ? pile->end() - 1 : pile->end();
        pile->erase(std::remove_if(pile->begin(), fin, [](const Groupe& g) { return g.pas.empty(); }), fin);
    }
    if (profondeur_ == 0)
        groupeOuvert_ = false;
    emit change();
}

void Annulations::vider()
{
    annuler_.clear();
    retablir_.clear();
    groupeOuvert_ = false;
    emit change();
}

GroupeAnnulation::GroupeAnnulation(Annulations* annulations, Mode mode)
    : annulations_(annulations), aPart_(mode == Mode::aPart)
{
    if (!annulations_)
        return;
    // Both values are read before commencerGroupe, which may clear the flag.
    ouvertAvant_ = annulations_->groupeOuvert_;
    enregistrementsAvant_ = annulations_->enregistrements_;
    annulations_->commencerGroupe(aPart_);
}

GroupeAnnulation::~GroupeAnnulation()
{
    if (annulations_)
        annulations_->terminerGroupe(aPart_, ouvertAvant_, enregistrementsAvant_);
}

QAction* Annulations::creerActionAnnuler(QObject* parent) { return creerAction(parent, false); }

QAction* Annulations::creerActionRetablir(QObject* parent) { return creerAction(parent, true); }

QAction* Annulations::creerAction(QObject* parent, bool retablissement)
{
    auto* action = new QAction(parent);
    action->setShortcut(retablissement ? QKeySequence::Redo : QKeySequence::Undo);
    const auto suivre = [this, action, retablissement] {
        action->setText(retablissement ? libelle(tr("&Rétablir"), nomRetablissement())
                                       : libelle(tr("&Annuler"), nomAnnulation()));
        action->setEnabled(retablissement ? peutRetablir() : peutAnnuler());
    };
    suivre();
    // With the action as context, the connection ends when either object is destroyed.
    connect(this, &Annulations::change, action, suivre);
    connect(action, &QAction::triggered, this, retablissement ? &Annulations::retablir : &Annulations::annuler);
    return action;
}

}  // namespace pravik
