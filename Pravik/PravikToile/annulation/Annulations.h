#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;

namespace pravik {

// The undo history of one document (or one annotation panel).
//
// Every change registers the action that reverts it, naming the object that
// owns it. A user action (an input event handled, a menu command, a result
// arriving) holds a `GroupeAnnulation` while it runs: all the actions
// registered meanwhile form one group, undone together, the last registered
// first. An action registered with no group held is a group of its own. An
// action registered while a group is being undone goes to the redo side, and
// one registered while redoing goes back to the undo side, so that each undo
// step can put its own inverse in place and undo and redo alternate for ever.
// Any other new action forgets what could be redone.
//
// The history also tells which state of the document its content is in, so
// that undoing back to the state last saved leaves the document unchanged.
class Annulations : public QObject {
    Q_OBJECT
public:
    explicit Annulations(QObject* parent = nullptr);
    ~Annulations() override;

    // Registers an action; `cible` is the object it belongs to (see retirer).
    void enregistrer(const void* cible, std::function<void()> action);
    // Names the group being built: the one of the user action running, or the
    // one the last registration made by itself, or, during an undo or a redo,
    // its inverse. The name is shown after "Annuler" and "Rétablir".
    void setNomAction(const QString& nom);

    bool peutAnnuler() const { return !annuler_.empty(); }
    bool peutRetablir() const { return !retablir_.empty(); }
    QString nomAnnulation() const;   // empty when nothing can be undone
    QString nomRetablissement() const;
    bool enAnnulation() const { return mode_ == Mode::annulation; }
    bool enRetablissement() const { return mode_ == Mode::retablissement; }

    // The state the document's content is in: every change makes a new one,
    // and undoing (redoing) a step returns to the state before (after) it.
    std::uint64_t etat() const { return etat_; }
    // The last step now leads further: a change merged into it without
    // registering anything (a slider still being dragged).
    void prolonger();

    // Undoes (redoes) the last group; does nothing when there is none, or when
    // called from inside an undo or redo.
    void annuler();
    void retablir();
    // Forgets every action of `cible` (when it goes away); groups left empty go.
    void retirer(const void* cible);
    void vider();

    // The Edit menu's "Annuler …" and "Rétablir …" items, with their usual
    // shortcuts, their text and enabled state kept up to date from here.
    QAction* creerActionAnnuler(QObject* parent);
    QAction* creerActionRetablir(QObject* parent);

signals:
    // An undo or redo is about to run: whatever holds an edit not yet
    // registered (a text being typed) registers it now, so that it is the
    // step undone, and redoing brings it back.
    void avantRejouer();
    // Anything that can be undone or redone, or its name, changed.
    void change();

private:
    struct Pas {
        const void* cible;
        std::function<void()> action;
    };
    struct Groupe {
        QString nom;
        std::vector<Pas> pas;
        std::uint64_t avant = 0, apres = 0;  // the states the group leads from and to
    };
    enum class Mode { normal, annulation, retablissement };

    friend class GroupeAnnulation;
    void commencerGroupe(bool aPart);
    void terminerGroupe(bool aPart, bool ouvertAvant, std::uint64_t enregistrementsAvant);
    std::vector<Groupe>& pileEnCours();  // where a registration goes now
    void rejouer(std::vector<Groupe>& depuis, std::vector<Groupe>& vers, Mode mode);
    QAction* creerAction(QObject* parent, bool retablissement);

    std::vector<Groupe> annuler_;
    std::vector<Groupe> retablir_;
    Mode mode_ = Mode::normal;
    int profondeur_ = 0;         // groups held, nested ones included
    bool groupeOuvert_ = false;  // the top undo group is the one being built
    std::uint64_t enregistrements_ = 0;
    std::uint64_t etat_ = 0, etats_ = 0;  // the current state, the last one made
};

// Holds the undo group of one user action from its construction to its end:
// everything registered meanwhile is one undo step. Groups nest, the outermost
// one making the step, so an operation may hold one whatever calls it. The
// undo history may be absent (a canvas not yet in a window) or go away first.
class GroupeAnnulation {
public:
    // `aPart`: what this group registers is a step apart from the enclosing
    // action's, which goes on in a step of its own after it (a text committed
    // before a command on the whole drawing). A group apart that registered
    // nothing leaves the enclosing step as it was.
    enum class Mode { joint, aPart };

    explicit GroupeAnnulation(Annulations* annulations, Mode mode = Mode::joint);
    ~GroupeAnnulation();
    GroupeAnnulation(const GroupeAnnulation&) = delete;
    GroupeAnnulation& operator=(const GroupeAnnulation&) = delete;

private:
    QPointer<Annulations> annulations_;
    bool aPart_;
    bool ouvertAvant_ = false;
    std::uint64_t enregistrementsAvant_ = 0;
};

}  // namespace pravik
