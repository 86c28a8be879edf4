#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <vector>

#include "annulation/Annulations.h"

using pravik::Annulations;

namespace {

// A small document whose every change registers its own inverse, as the
// canvas does: undoing a change is a change that registers the change again.
struct Liste {
    Annulations& annulations;
    std::vector<int> valeurs;

    void fixer(std::vector<int> nouvelles, const QString& nom)
    {
        auto avant = valeurs;
        valeurs = std::move(nouvelles);
        annulations.enregistrer(this, [this, avant, nom] { fixer(avant, nom); });
        annulations.setNomAction(nom);
    }
    void ajouter(int v, const QString& nom)
    {
        auto n = valeurs;
        n.push_back(v);
        fixer(n, nom);
    }
};

// Ends the event-loop turn in which the last actions were registered.
void finDuTour() { QCoreApplication::sendPostedEvents(); }

}  // namespace

TEST(Annulations, UndoAndRedoAlternateThroughTheInversesTheActionsRegister)
{
    Annulations a;
    Liste liste{a, {}};
    liste.ajouter(1, "Trait");
    finDuTour();
    liste.ajouter(2, "Cadre");
    finDuTour();
    EXPECT_EQ(a.nomAnnulation(), "Cadre");

    for (int fois = 0; fois < 3; ++fois) {
        a.annuler();
        EXPECT_EQ(liste.valeurs, (std::vector<int>{1}));
        EXPECT_EQ(a.nomAnnulation(), "Trait");
        EXPECT_EQ(a.nomRetablissement(), "Cadre");  // the inverse took the name again
        a.retablir();
        EXPECT_EQ(liste.valeurs, (std::vector<int>{1, 2}));
        EXPECT_EQ(a.nomAnnulation(), "Cadre");
        EXPECT_FALSE(a.peutRetablir());
    }
    a.annuler();
    a.annuler();
    EXPECT_TRUE(liste.valeurs.empty());
    EXPECT_FALSE(a.peutAnnuler());
    a.annuler();  // nothing left: no effect
    a.retablir();
    EXPECT_EQ(liste.valeurs, (std::vector<int>{1}));

    // A new change forgets what could be redone.
    liste.ajouter(7, "Texte");
    EXPECT_FALSE(a.peutRetablir());
    EXPECT_EQ(a.nomAnnulation(), "Texte");
}

TEST(Annulations, OneGroupPerTurnOfTheEventLoopUndoneLastFirst)
{
    Annulations a;
    Liste liste{a, {}};
    std::vector<int> ordre;
    // Two actions in one turn (one event handled), undone together in reverse.
    liste.ajouter(1, "Coller");
    a.enregistrer(&ordre, [&] { ordre.push_back(1); });
    a.enregistrer(&ordre, [&] { ordre.push_back(2); });
    finDuTour();
    liste.ajouter(3, "Pinceau");  // the next turn opens a group of its own
    // An undo during the turn that registered the group ends it and undoes it.
    a.annuler();
    EXPECT_EQ(liste.valeurs, (std::vector<int>{1}));
    EXPECT_TRUE(ordre.empty());
    a.annuler();
    EXPECT_TRUE(liste.valeurs.empty());
    EXPECT_EQ(ordre, (std::vector<int>{2, 1}));
    EXPECT_FALSE(a.peutAnnuler());
}

TEST(Annulations, RemovingATargetForgetsItsActionsAndTheGroupsLeftEmpty)
{
    Annulations a;
    Liste une{a, {}}, autre{a, {}};
    une.ajouter(1, "Un");
    autre.ajouter(10, "Un");
    finDuTour();
    autre.ajouter(11, "Deux");
    finDuTour();
    a.retirer(&autre);
    EXPECT_EQ(a.nomAnnulation(), "Un");
    a.annuler();
    EXPECT_TRUE(une.valeurs.empty());
    EXPECT_EQ(autre.valeurs, (std::vector<int>{10, 11}));  // untouched
    EXPECT_FALSE(a.peutAnnuler());
}

TEST(Annulations, MenuItemsFollowTheHistory)
{
    Annulations a;
    Liste liste{a, {}};
    QObject parent;
    QAction* annuler = a.creerActionAnnuler(&parent);
    QAction* retablir = a.creerActionRetablir(&parent);
    EXPECT_EQ(annuler->text(), "Annuler");
    EXPECT_FALSE(annuler->isEnabled());
    EXPECT_EQ(annuler->shortcut(), QKeySequence(QKeySequence::Undo));

    liste.ajouter(1, "Flèche");
    finDuTour();
    EXPECT_EQ(annuler->text(), "Annuler Flèche");
    EXPECT_TRUE(annuler->isEnabled());
    EXPECT_FALSE(retablir->isEnabled());

    annuler->trigger();
    EXPECT_TRUE(liste.valeurs.empty());
    EXPECT_EQ(retablir->text(), "Rétablir Flèche");
    EXPECT_TRUE(retablir->isEnabled());
    EXPECT_FALSE(annuler->isEnabled());
    retablir->trigger();
    EXPECT_EQ(liste.valeurs, (std::vector<int>{1}));
}
