#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Pravik/PravikToile/annulation/Annulations.h"

using pravik::Annulations;
using pravik::GroupeAnnulation;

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

}  // namespace

TEST(Annulations, UndoAndRedoAlternateThroughTheInversesTheActionsRegister)
{
    Annulations a;
    Liste liste{a, {}};
    liste.ajouter(1, "Trait");
    liste.ajouter(2, "Cadre");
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

// The history's state names the content: undo and redo come back to the
// states the content was in, a new change (merged into the last step or
// not) makes one never seen, and a target going away leaves it as it is.
TEST(Annulations, TheStateFollowsTheContentThroughUndoAndRedo)
{
    Annulations a;
    Liste liste{a, {}};
    const auto vide = a.etat();
    liste.ajouter(1, "Trait");
    const auto un = a.etat();
    {
        const GroupeAnnulation action(&a);
        liste.ajouter(2, "Cadre");
        liste.ajouter(3, "Cadre");
    }
    const auto trois = a.etat();
    EXPECT_EQ((std::set{vide, un, trois}.size()), 3u);

    a.annuler();
    EXPECT_EQ(a.etat(), un);
    a.annuler();
    EXPECT_EQ(a.etat(), vide);
    a.retablir();
    a.retablir();
    EXPECT_EQ(a.etat(), trois);

    liste.valeurs.push_back(4);  // merged into the last step, nothing registered
    a.prolonger();
    const auto quatre = a.etat();
    EXPECT_EQ((std::set{vide, un, trois, quatre}.size()), 4u);
    a.annuler();
    EXPECT_EQ(a.etat(), un);
    a.retablir();
    EXPECT_EQ(liste.valeurs, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.etat(), quatre);

    a.annuler();
    liste.ajouter(5, "Texte");  // the redo of the merged step is forgotten
    const auto cinq = a.etat();
    EXPECT_EQ((std::set{vide, un, trois, quatre, cinq}.size()), 5u);
    a.retirer(&liste);
    EXPECT_EQ(a.etat(), cinq);
}

TEST(Annulations, OneGroupPerUserActionUndoneLastFirst)
{
    Annulations a;
    Liste liste{a, {}};
    std::vector<int> ordre;
    {
        // One action, three registrations (one of them from a nested
        // operation): undone together, in reverse.
        const GroupeAnnulation action(&a);
        liste.ajouter(1, "Coller");
        const GroupeAnnulation operation(&a);
        a.enregistrer(&ordre, [&] { ordre.push_back(1); });
        a.enregistrer(&ordre, [&] { ordre.push_back(2); });
    }
    const GroupeAnnulation suivante(&a);
    liste.ajouter(3, "Pinceau");  // the next action has a group of its own
    // An undo during the action that registered the group ends it and undoes it.
    a.annuler();
    EXPECT_EQ(liste.valeurs, (std::vector<int>{1}));
    EXPECT_TRUE(ordre.empty());
    a.annuler();
    EXPECT_TRUE(liste.valeurs.empty());
    EXPECT_EQ(ordre, (std::vector<int>{2, 1}));
    EXPECT_FALSE(a.peutAnnuler());
}

// Two actions handled in one turn of the event loop (a key and a result that
// arrived meanwhile, say) stay two steps, whether the later one holds a group
// or registers by itself, and whatever its place in the turn.
TEST(Annulations, ActionsOfOneTurnStayApart)
{
    struct Cas {
        const char* quoi;
        bool secondeGroupee;
    };
    for (const Cas& cas : {Cas{"two actions", true}, Cas{"an action, then a result by itself", false}}) {
        Annulations a;
        Liste liste{a, {}};
        QMetaObject::invokeMethod(
            &a,
            [&] {
                {
                    const GroupeAnnulation action(&a);
                    liste.ajouter(1, "Flèche");
                    liste.ajouter(2, "Flèche");
                }
                std::optional<GroupeAnnulation> resultat;
                if (cas.secondeGroupee)
                    resultat.emplace(&a);
                liste.ajouter(3, "Masquer");
            },
            Qt::QueuedConnection);
        QCoreApplication::processEvents();
        EXPECT_EQ(a.nomAnnulation(), "Masquer") << cas.quoi;
        a.annuler();
        EXPECT_EQ(liste.valeurs, (std::vector<int>{1, 2})) << cas.quoi;
        EXPECT_EQ(a.nomAnnulation(), "Flèche") << cas.quoi;
        a.annuler();
        EXPECT_TRUE(liste.valeurs.empty()) << cas.quoi;
    }
}

// A group apart inside an action is a step of its own, and the action goes on
// in another; one that registered nothing leaves the action's step whole.
TEST(Annulations, AGroupApartSplitsTheActionOnlyWhenItRegisters)
{
    for (const bool texte : {true, false}) {
        Annulations a;
        Liste liste{a, {}};
        {
            const GroupeAnnulation action(&a);
            liste.ajouter(1, "Couleur");
            {
                const GroupeAnnulation aPart(&a, GroupeAnnulation::Mode::aPart);
                if (texte)
                    liste.ajouter(2, "Texte");
            }
            liste.ajouter(3, "Recadrer");
        }
        a.annuler();
        EXPECT_EQ(liste.valeurs, texte ? (std::vector<int>{1, 2}) : std::vector<int>{}) << texte;
        if (texte) {
            a.annuler();
            EXPECT_EQ(liste.valeurs, (std::vector<int>{1}));
            a.annuler();
        }
        EXPECT_TRUE(liste.valeurs.empty()) << texte;
        EXPECT_FALSE(a.peutAnnuler()) << texte;
    }
}

// A group outlives neither its history nor needs one.
TEST(Annulations, AGroupWithoutHistoryOrOutlivingItIsHarmless)
{
    const GroupeAnnulation sansHistorique(nullptr);
    auto a = std::make_unique<Annulations>();
    const GroupeAnnulation orphelin(a.get());
    a.reset();
}

TEST(Annulations, RemovingATargetForgetsItsActionsAndTheGroupsLeftEmpty)
{
    Annulations a;
    Liste une{a, {}}, autre{a, {}};
    {
        const GroupeAnnulation action(&a);
        une.ajouter(1, "Un");
        autre.ajouter(10, "Un");
    }
    autre.ajouter(11, "Deux");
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
    EXPECT_EQ(annuler->text(), "&Annuler");
    EXPECT_FALSE(annuler->isEnabled());
    EXPECT_EQ(annuler->shortcut(), QKeySequence(QKeySequence::Undo));

    liste.ajouter(1, "Flèche");
    EXPECT_EQ(annuler->text(), "&Annuler Flèche");
    EXPECT_TRUE(annuler->isEnabled());
    EXPECT_FALSE(retablir->isEnabled());

    annuler->trigger();
    EXPECT_TRUE(liste.valeurs.empty());
    EXPECT_EQ(retablir->text(), "&Rétablir Flèche");
    EXPECT_TRUE(retablir->isEnabled());
    EXPECT_FALSE(annuler->isEnabled());
    retablir->trigger();
    EXPECT_EQ(liste.valeurs, (std::vector<int>{1}));
}
