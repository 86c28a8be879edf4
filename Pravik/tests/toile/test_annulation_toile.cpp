/*
 * Edits a drawing through its canvas, then undoes and redoes the edits and checks that earlier
 * states come back exactly. Most tests take snapshots with photo() and compare them after
 * annuler() and retablir(), while a few read step names, the history's state or the order of
 * elements. BancAnnulable attaches an Annulations to the canvas, and one test uses the plain Banc
 * to run edits with no history. Merging of quick edits depends on the bench's own clock, which the
 * tests advance by hand, so nothing waits in real time.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "Banc.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "engine/calques/Pinceau.h"

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

namespace {

// The tests rely on this starting content, from back to front: the paint layer at index 0, then a,
// n1, n2 and n3. The Objet members are copies taken when the objects were placed. They give the
// ids and the starting positions, but do not follow later edits, so current values must be read
// through pravik.objet(id).
struct BancAnnulable : Banc {
    BancAnnulable()
    {
        calque = Banc::calque();
        a = poser(Genre::cadre, {10, 10}, {60, 60});
        n1 = poser(Genre::numero, {100, 100}, {100, 100});
        n2 = poser(Genre::numero, {150, 100}, {150, 100});
        n3 = poser(Genre::numero, {200, 100}, {200, 100});
        // Each pair is an index in elements and the number to give: elements[2] is n1 and gets 1,
        // elements[3] is n2 and gets 2, elements[4] is n3 and gets 3. Placing another element
        // before these would shift the indices.
        for (auto [i, n] : {std::pair{2, 1}, {3, 2}, {4, 3}}) {
            Objet o = *pravik.objet(pravik.elements[std::size_t(i)].id());
            o.numero = n;
            pravik.remplacer(o);
        }
        // The history is attached only once the content is in place, so the setup is not a step.
        // Tests count on this when they expect peutAnnuler() to be false after undoing their own
        // edits.
        creer().historique().setAnnulations(&annulations);
    }
    void choisir(QList<QUuid> ids) { toile->edition().definirIdsSelection(ids); }

    Annulations annulations;
    moteur::CalquePtr calque;
    Objet a, n1, n2, n3;
};

}  // namespace

// photos[i] is the state before operation i and photos[i + 1] the state after it, so six
// operations give seven photos. An undo of operation i must land on photos[i], a redo on photos[i
// + 1].
TEST(AnnulationToile, EveryStepIsUndoneAndRedoneExactly)
{
    BancAnnulable banc;
    VueToile& toile = *banc.toile;
    struct Operation {
        const char* nom;
        std::function<void()> faire;
    };
    // The order matters, since the operations work on what earlier ones left. "Couleur" makes no
    // choice of its own: it colours the frame that "Ordre" chose just before.
    const std::vector<Operation> operations{
        {"Flèche", [&] { toile.edition().ajouterObjet(Objet::creer(Genre::fleche, {0, 0}, {90, 40}, {}, 4, 32),
                                                      "Flèche"); }},
        {"Supprimer",
         [&] {
             // Removing number 2 leaves 1 and 3, so n3 must drop to 2. The check runs before the
             // turn ends, and the later undo must bring back both n2 and the old number in one go.
             banc.choisir({banc.n2.id});
             toile.edition().supprimerSelection();
             EXPECT_EQ(banc.pravik.objet(banc.n3.id)->numero, 2);  // renumbered in the same step
         }},
        {"Dupliquer",
         [&] {
             banc.choisir({banc.a.id, banc.n1.id});
             toile.edition().dupliquer(true, 20, -20);
         }},
        {"Ordre",
         [&] {
             banc.choisir({banc.a.id});
             toile.edition().changerOrdre(Ordre::premierPlan);
         }},
        {"Couleur", [&] { toile.edition().modifierCouleurSelection("Couleur", moteur::Teinte::rouge()); }},
        {"Pinceau",
         [&] {
             // The stroke is painted straight on the layer, not through edition(), so its step has
             // to be registered by hand. That needs the elements as they were before the stroke,
             // plus the retouch returned by finTrait(), paired with its layer.
             const auto avant = banc.pravik.elements;
             banc.calque->debutTrait({20, 200}, 1, moteur::Pinceau{{0, 0, 1, 1}, 30, 1, false});
             banc.calque->ajouterAuTrait({300, 220}, 1);
             auto retouche = banc.calque->finTrait();
             banc.calque->toutFondre();
             toile.historique().enregistrerAnnulation("Pinceau", avant, {{banc.calque, retouche}});
         }},
    };
    std::vector<Photo> photos{photo(banc.pravik)};
    for (const auto& op : operations) {
        op.faire();
        finDuTour();
        EXPECT_EQ(banc.annulations.nomAnnulation(), op.nom);
        photos.push_back(photo(banc.pravik));
        // If an operation did nothing, two neighbouring photos would be equal and the undo checks
        // below would pass without proving anything.
        EXPECT_FALSE(photos.back() == photos[photos.size() - 2]) << op.nom << " changed nothing";
    }
    // Back to the start and forth again, twice: each state comes back exactly.
    for (int tour = 0; tour < 2; ++tour) {
        // The test comes before the decrement, so i runs from 5 down to 0 and the unsigned index
        // is never used after wrapping.
        for (std::size_t i = operations.size(); i-- > 0;) {
            banc.annulations.annuler();
            EXPECT_TRUE(photo(banc.pravik) == photos[i]) << "undo of " << operations[i].nom;
            EXPECT_EQ(banc.annulations.nomRetablissement(), operations[i].nom);
        }
        EXPECT_FALSE(banc.annulations.peutAnnuler());
        for (std::size_t i = 0; i < operations.size(); ++i) {
            banc.annulations.retablir();
            EXPECT_TRUE(photo(banc.pravik) == photos[i + 1]) << "redo of " << operations[i].nom;
        }
    }
}

TEST(AnnulationToile, StepsOfOneUserActionAreUndoneTogether)
{
    BancAnnulable banc;
    VueToile& toile = *banc.toile;
    const Photo depart = photo(banc.pravik);
    // One action: two changes, one undo.
    {
        // The group lasts until the closing brace, so both edits must happen inside this block.
        // They have different names and act on different objects, yet they share one step.
        const GroupeAnnulation action(&banc.annulations);
        toile.edition().ajouterObjet(Objet::creer(Genre::ligne, {0, 0}, {90, 40}, {}, 4, 32), "Trait");
        banc.choisir({banc.a.id});
        toile.edition().supprimerSelection();
    }
    const Photo apres = photo(banc.pravik);
    // The next action: a step of its own.
    {
        const GroupeAnnulation action(&banc.annulations);
        toile.edition().ajouterObjet(Objet::creer(Genre::cadre, {5, 5}, {9, 9}, {}, 4, 32), "Rectangle");
    }

    // The first undo takes back only the rectangle. The second takes back the added line and the
    // deleted frame together.
    banc.annulations.annuler();
    EXPECT_TRUE(photo(banc.pravik) == apres);
    banc.annulations.annuler();
    EXPECT_TRUE(photo(banc.pravik) == depart);
    EXPECT_FALSE(banc.annulations.peutAnnuler());
    banc.annulations.retablir();
    EXPECT_TRUE(photo(banc.pravik) == apres);
}

// What the canvas is handed in one turn of the event loop stays as many steps
// as there were actions: two key presses queued together, or a press and a
// result (the boxes of a text reading) that came back meanwhile.
TEST(AnnulationToile, ActionsHandledInOneTurnStayTwoSteps)
{
    struct Cas {
        const char* quoi;
        std::function<void(VueToile&)> seconde;
    };
    const Cas cas[] = {
        {"a second key press",
         [](VueToile& toile) {
             // sendEvent() delivers at once and does not take ownership, so the event can live on
             // the stack.
             QKeyEvent touche(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
             QCoreApplication::sendEvent(&toile, &touche);
         }},
        {"a result arriving",
         [](VueToile& toile) { toile.edition().ajouterObjet(Objet::creer(Genre::flou, {5, 5}, {50, 50}, {}, 4, 24),
                                                            "Masquer les infos"); }},
    };
    for (const Cas& c : cas) {
        BancAnnulable banc;
        VueToile& toile = *banc.toile;
        banc.choisir({banc.a.id});
        const Photo depart = photo(banc.pravik);
        // The queued call runs inside processEvents() below, which puts both actions in a single
        // turn of the event loop. The references it captures are still alive then.
        QMetaObject::invokeMethod(
            &toile,
            [&] {
                // The arrow key nudges the frame; then the second action.
                QKeyEvent fleche(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                QCoreApplication::sendEvent(&toile, &fleche);
                c.seconde(toile);
            },
            Qt::QueuedConnection);
        QCoreApplication::processEvents();
        // Checks that the queued actions really ran. A failure ends the whole test here, as the
        // undo checks would mean nothing.
        ASSERT_FALSE(photo(banc.pravik) == depart) << c.quoi;

        // This undo removes the second action only. The nudge must still be there: the frame was
        // placed at x 10, so it is now at 11.
        banc.annulations.annuler();
        EXPECT_EQ(banc.annulations.nomAnnulation(), "Déplacer") << c.quoi;
        EXPECT_EQ(banc.pravik.objet(banc.a.id)->a.x(), banc.a.a.x() + 1) << c.quoi;
        banc.annulations.annuler();
        EXPECT_TRUE(photo(banc.pravik) == depart) << c.quoi;
        EXPECT_FALSE(banc.annulations.peutAnnuler()) << c.quoi;
    }
}

// Each tick of a slider is an action of its own; the canvas still merges the
// ticks that follow each other within 1.2 s into one step, even those handled
// in one turn of the event loop. Each merged tick still changes the
// history's state: a document saved between two ticks is changed by the next.
TEST(AnnulationToile, TicksOfOneDragMergeAcrossActions)
{
    BancAnnulable banc;
    VueToile& toile = *banc.toile;
    banc.choisir({banc.a.id});
    const Photo depart = photo(banc.pravik);
    const auto tic = [&](double epaisseur) {
        // Each tick opens and closes its own group, so the merging has to work across groups.
        const GroupeAnnulation action(&banc.annulations);
        toile.edition().modifierSelection("Épaisseur", [epaisseur](Objet& o) { o.epaisseur = epaisseur; });
    };
    const auto etatDepart = banc.annulations.etat();
    tic(3);
    tic(4);  // same turn
    const auto etatQuatre = banc.annulations.etat();
    // The tick of 5 comes 1.1 s after the tick of 4, under the 1.2 s limit, and joins the step.
    // The tick of 6 comes 1.5 s after that and does not.
    banc.horloge.advance(1.1);
    tic(5);
    EXPECT_NE(banc.annulations.etat(), etatQuatre);
    const Photo serie = photo(banc.pravik);
    const auto etatSerie = banc.annulations.etat();
    banc.horloge.advance(1.5);
    tic(6);  // too late: a step of its own
    // Thickness goes from 6 back to 5, then the next undo skips 4 and 3 and returns to the start.
    // The values of etat() come back with the drawing, so a state met before can be recognised.
    banc.annulations.annuler();
    EXPECT_TRUE(photo(banc.pravik) == serie);
    EXPECT_EQ(banc.annulations.etat(), etatSerie);
    banc.annulations.annuler();
    EXPECT_TRUE(photo(banc.pravik) == depart);
    EXPECT_EQ(banc.annulations.etat(), etatDepart);
    EXPECT_FALSE(banc.annulations.peutAnnuler());
    banc.annulations.retablir();
    EXPECT_EQ(banc.annulations.etat(), etatSerie);
}

// Changes merge when they have the same name, the same objects in the same order, and less than
// 1.2 s since the previous change. The delay counts from the last change, not the first: the
// series below lasts 2 s and is still one step.
TEST(AnnulationToile, QuickEditsOfOneKindOnTheSameObjectsMerge)
{
    BancAnnulable banc;
    VueToile& toile = *banc.toile;
    const Photo depart = photo(banc.pravik);
    banc.choisir({banc.a.id, banc.n1.id});
    const auto couleur = [&](double r) { toile.edition().modifierCouleurSelection("Couleur", {r, 0, 0, 1}); };

    // Three changes 1 s apart (2 s in all): one step; the undo goes back before the first.
    couleur(0.1);
    banc.horloge.advance(1);
    couleur(0.2);
    banc.horloge.advance(1);
    couleur(0.3);
    finDuTour();
    banc.annulations.annuler();
    EXPECT_TRUE(photo(banc.pravik) == depart);
    // Undoing ended the series: the next change is a step of its own.
    couleur(0.4);
    finDuTour();
    // The clock has not moved since the change to 0.3, so it is the undo alone that keeps this
    // change from joining the old series.
    EXPECT_TRUE(banc.annulations.peutAnnuler());
    banc.annulations.annuler();
    EXPECT_TRUE(photo(banc.pravik) == depart);
    EXPECT_FALSE(banc.annulations.peutAnnuler());

    struct Cas {
        const char* quoi;
        std::function<void()> entre;
    };
    // Each case breaks one condition for merging. The first also fixes the limit: a gap of 1.2 s
    // is already too long. In the other two the clock stands still.
    const Cas separes[] = {
        {"1.2 s later", [&] { banc.horloge.advance(1.2); }},
        {"another name", [&] { toile.edition().modifierTexteSelection("Texte", "x"); }},
        {"the same objects in another order", [&] { banc.choisir({banc.n1.id, banc.a.id}); }},
    };
    for (const auto& cas : separes) {
        banc.annulations.vider();
        banc.choisir({banc.a.id, banc.n1.id});
        couleur(0.5);
        finDuTour();
        cas.entre();
        finDuTour();
        // Taken after the action in between, which may itself have changed the drawing, so the
        // undo below must remove the change to 0.6 and nothing else.
        const Photo milieu = photo(banc.pravik);
        couleur(0.6);
        finDuTour();
        banc.annulations.annuler();
        EXPECT_TRUE(photo(banc.pravik) == milieu) << cas.quoi;
        // vider() empties the history but leaves the drawing alone. Without this reset the objects
        // would still be at 0.5, and the next case's couleur(0.5) would change nothing and
        // register no step. After the last case it also prepares the check below the loop.
        couleur(0.0);  // reset for the next case
        finDuTour();
    }

    // A change that changes nothing registers nothing.
    banc.annulations.vider();
    couleur(0.0);
    EXPECT_FALSE(banc.annulations.peutAnnuler());
}

// The plain Banc never calls setAnnulations(). Edits must still reach the drawing and the canvas
// layers, and surModification must fire once for each real change.
TEST(AnnulationToile, WithoutAnUndoHistoryEditsStillApply)
{
    Banc banc;
    VueToile& toile = banc.creer();
    int modifications = 0;
    toile.historique().surModification = [&] { ++modifications; };
    const auto objet = Objet::creer(Genre::cadre, {1, 1}, {9, 9}, {}, 2, 32);
    toile.edition().ajouterObjet(objet, "Rectangle");
    EXPECT_TRUE(banc.pravik.objet(objet.id));
    EXPECT_EQ(toile.objets().calquesObjets().count(objet.id), 1u);
    EXPECT_EQ(modifications, 1);
    toile.edition().definirIdsSelection({objet.id});
    toile.edition().supprimerSelection();
    EXPECT_TRUE(banc.pravik.elements.empty());
    EXPECT_TRUE(toile.edition().idsSelection().isEmpty());
    EXPECT_EQ(modifications, 2);
    toile.edition().supprimerSelection();  // nothing chosen: nothing at all
    EXPECT_EQ(modifications, 2);
}

// Cropping replaces the size as well as the content, so the undo must restore 400 by 300 and the
// paper and selection outline must follow.
TEST(AnnulationToile, WholeDrawingStepsGiveBackSizeAndContentAndRefit)
{
    BancAnnulable banc;
    VueToile& toile = *banc.toile;
    const Photo depart = photo(banc.pravik);
    int tailles = 0;
    QObject::connect(&toile, &VueToile::tailleChangee, [&] { ++tailles; });

    toile.historique().commandeDessinEntier("Recadrer",
                                            [](moteur::Pravik& p) { p.recadrer(moteur::Rectangle(0, 0, 120, 80)); });
    finDuTour();
    const Photo recadre = photo(banc.pravik);
    EXPECT_EQ(toile.objets().papier()->cadre(), moteur::Rectangle(0, 0, 120, 80));

    banc.annulations.annuler();
    EXPECT_TRUE(photo(banc.pravik) == depart);
    EXPECT_EQ(toile.objets().papier()->cadre(), moteur::Rectangle(0, 0, 400, 300));
    EXPECT_EQ(toile.objets().contourSelection()->cadre(), moteur::Rectangle(0, 0, 400, 300));
    EXPECT_EQ(banc.annulations.nomRetablissement(), "Recadrer");
    banc.annulations.retablir();
    EXPECT_TRUE(photo(banc.pravik) == recadre);
    EXPECT_EQ(banc.enfants(), banc.attendus());
    // One signal each for the crop, its undo and its redo.
    EXPECT_EQ(tailles, 3);
}

TEST(AnnulationToile, ReorderingAndToolChanges)
{
    BancAnnulable banc;  // paint layer, a, n1, n2, n3
    VueToile& toile = *banc.toile;
    const auto ordre = [&] {
        std::vector<QUuid> ids;
        for (const auto& e : banc.pravik.elements)
            ids.push_back(e.id());
        return ids;
    };
    const QUuid c = banc.calque->id();
    struct Cas {
        QList<QUuid> choisis;
        Ordre ordre;
        std::vector<QUuid> attendu;
    };
    // Elements are listed from back to front, so premierPlan moves to the end of the list. In the
    // fourth case n3 is chosen before a, yet a stays behind n3: the chosen objects keep their
    // order in the drawing, and they go even below the paint layer.
    const Cas cas[] = {
        {{banc.a.id}, Ordre::premierPlan, {c, banc.n1.id, banc.n2.id, banc.n3.id, banc.a.id}},
        {{banc.a.id}, Ordre::avancer, {c, banc.n1.id, banc.a.id, banc.n2.id, banc.n3.id}},
        {{banc.n2.id}, Ordre::reculer, {c, banc.a.id, banc.n2.id, banc.n1.id, banc.n3.id}},
        {{banc.n3.id, banc.a.id}, Ordre::arrierePlan, {banc.a.id, banc.n3.id, c, banc.n1.id, banc.n2.id}},
        {{banc.n3.id}, Ordre::premierPlan, {c, banc.a.id, banc.n1.id, banc.n2.id, banc.n3.id}},  // already in front
    };
    for (const auto& k : cas) {
        banc.annulations.vider();
        const auto avant = ordre();
        banc.choisir(k.choisis);
        toile.edition().changerOrdre(k.ordre);
        EXPECT_EQ(ordre(), k.attendu) << "mode " << int(k.ordre);
        // A move that leaves the order as it was must register no step. In the last case the
        // annuler() below therefore runs on an empty history and must change nothing. Undoing each
        // case also lets the next one start from the same order.
        EXPECT_EQ(banc.annulations.peutAnnuler(), avant != k.attendu);
        banc.annulations.annuler();
        EXPECT_EQ(ordre(), avant);
    }

    // Paint tools empty the choice; object tools and the selection tool keep it.
    banc.choisir({banc.a.id});
    toile.edition().mettreAJourSelection();
    // The brush has to come last: it empties the choice, and a tool tried after it would have
    // nothing left to keep. The canvas and the workshop's count must agree after each change of
    // tool.
    for (auto [outil, garde] : {std::pair{Outil::cadre, true}, {Outil::selection, true}, {Outil::pinceau, false}}) {
        banc.atelier.choisirOutil(outil);
        EXPECT_EQ(toile.edition().idsSelection().isEmpty(), !garde);
        EXPECT_EQ(banc.atelier.nombreChoisis(), garde ? 1 : 0);
    }
}
