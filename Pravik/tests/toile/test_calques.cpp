// The layers panel's operations on the canvas: layers added, hidden, faded,
// moved and deleted, each undone and redone.
#include <gtest/gtest.h>

#include "BancGestes.h"
#include "engine/calques/CalquePeinture.h"

using namespace pravik;
using moteur::CalquePtr;
using moteur::Genre;

namespace {

// Lists the ids from the bottom of the drawing to the top, layers and objects together, so one
// comparison checks both which elements are there and their order.
std::vector<QUuid> ids(const moteur::Pravik& p)
{
    std::vector<QUuid> liste;
    for (const auto& e : p.elements)
        liste.push_back(e.id());
    return liste;
}

void annuler(BancGestes& banc)
{
    banc.annulations.annuler();
    finDuTour();
}

void retablir(BancGestes& banc)
{
    banc.annulations.retablir();
    finDuTour();
}

}  // namespace

TEST(CalquesToile, ANewLayerIsNumberedByCountOnTopAndActive)
{
    BancGestes banc;
    banc.calque()->setNom("Peinture 1");
    banc.calque()->setNom("Peinture 3");
    banc.poser(Genre::cadre, {10, 10}, {50, 50});
    // The canvas is brought in line with the elements just set up before the operation under test
    // runs.
    banc.toile->objets().synchroniserCalques();

    banc.toile->calques().nouveauCalque();
    finDuTour();
    // The top of the drawing is the end of the list. This pointer is kept through the undo and
    // redo below, so the painting check at the end passes only if redo brings back this very layer
    // and not a copy.
    const CalquePtr nouveau = banc.pravik.elements.back().calque();
    ASSERT_TRUE(nouveau);
    // Two layers exist, so the new one is number 2 + 1 = 3. The frame is not counted, and neither
    // the highest number in use nor the name already taken matters: two layers are now called
    // "Peinture 3".
    EXPECT_EQ(nouveau->nom(), QStringLiteral("Peinture 3"));
    EXPECT_EQ(banc.atelier.calqueActif(), nouveau->id());
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Nouveau calque"));
    annuler(banc);
    EXPECT_EQ(banc.pravik.elements.size(), 3u);
    EXPECT_FALSE(banc.atelier.calqueActif());  // the layer it named is gone

    // Painting goes to it once it is back.
    retablir(banc);
    // The undo cleared the active layer, so the test names it again itself instead of relying on
    // redo to do so.
    banc.atelier.setCalqueActif(nouveau->id());
    banc.atelier.setOutil(Outil::pinceau);
    banc.tirer({100, 100}, {200, 100});
    // The point read is the middle of the stroke, away from its ends.
    EXPECT_GT(nouveau->couleur({150, 100})->a, 0.9);
}

TEST(CalquesToile, HidingAlternatesWithUndoAndRedo)
{
    BancGestes banc;
    const CalquePtr calque = banc.calque();
    banc.toile->objets().synchroniserCalques();
    const int version = banc.atelier.version();

    banc.toile->calques().basculerVisibiliteCalque(calque);
    finDuTour();
    EXPECT_FALSE(calque->visible());
    EXPECT_GT(banc.atelier.version(), version);
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Masquer le calque"));
    // Several rounds are needed: from the second one on, each undo works only if the redo before
    // it registered its opposite, and the reverse.
    for (int i = 0; i < 3; ++i) {
        annuler(banc);
        EXPECT_TRUE(calque->visible());
        retablir(banc);
        EXPECT_FALSE(calque->visible());
    }
}

// A slider drag makes one step; a pause or another layer starts a new one; an
// undo or redo within the merge window still registers its opposite.
TEST(CalquesToile, OpacityChangesMergeWithinTheWindowAndUndoRedoKeepsBothWays)
{
    BancGestes banc;
    const CalquePtr a = banc.calque();
    const CalquePtr b = banc.calque();
    banc.toile->objets().synchroniserCalques();

    // The changes come at 0, 1 and 2 s. The last is 2 s after the first but 1 s after the one
    // before it, and all three still make one step, from 1 to 0.7.
    for (double o : {0.9, 0.8, 0.7}) {
        banc.toile->calques().definirOpaciteCalque(a, o);
        banc.horloge.advance(1);
    }
    finDuTour();
    banc.horloge.advance(0.5);  // 1.5 s after the last change: a new step
    banc.toile->calques().definirOpaciteCalque(a, 0.5);
    finDuTour();
    banc.toile->calques().definirOpaciteCalque(b, 0.4);  // another layer: a new step
    finDuTour();
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Opacité"));

    // Three steps are on the stack: a from 1 to 0.7, a from 0.7 to 0.5, b from 1 to 0.4. The clock
    // no longer advances from here on, so every undo and redo below happens at the same instant as
    // the last changes.
    annuler(banc);
    EXPECT_DOUBLE_EQ(b->opacite(), 1);
    annuler(banc);  // at once, well within the window
    EXPECT_DOUBLE_EQ(a->opacite(), 0.7);
    annuler(banc);
    EXPECT_DOUBLE_EQ(a->opacite(), 1);
    retablir(banc);
    EXPECT_DOUBLE_EQ(a->opacite(), 0.7);
    retablir(banc);
    EXPECT_DOUBLE_EQ(a->opacite(), 0.5);
    retablir(banc);
    EXPECT_DOUBLE_EQ(b->opacite(), 0.4);
    EXPECT_FALSE(banc.annulations.peutRetablir());
    annuler(banc);
    EXPECT_DOUBLE_EQ(b->opacite(), 1);
}

TEST(CalquesToile, MovingSwapsWithTheNeighbourAndStopsAtTheEnds)
{
    BancGestes banc;
    const CalquePtr calque = banc.calque();
    const auto objet = banc.poser(Genre::cadre, {10, 10}, {50, 50});
    banc.toile->objets().synchroniserCalques();
    const auto depart = ids(banc.pravik);

    // A move that cannot be made registers no step; the one check below covers all three calls,
    // the last with an id the drawing does not hold.
    banc.toile->calques().deplacerCalque(objet.id, 1);  // already on top
    banc.toile->calques().deplacerCalque(calque->id(), -1);  // already at the bottom
    banc.toile->calques().deplacerCalque(QUuid::createUuid(), 1);
    EXPECT_FALSE(banc.annulations.peutAnnuler());

    // A positive offset goes towards the top. The step's name follows the direction, "Monter" here
    // and "Descendre" for the move back.
    banc.toile->calques().deplacerCalque(calque->id(), 1);
    finDuTour();
    EXPECT_EQ(ids(banc.pravik), (std::vector<QUuid>{objet.id, calque->id()}));
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Monter"));
    EXPECT_EQ(banc.enfants(), banc.attendus());
    banc.toile->calques().deplacerCalque(calque->id(), -1);
    finDuTour();
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Descendre"));
    EXPECT_EQ(ids(banc.pravik), depart);
    annuler(banc);
    annuler(banc);
    EXPECT_EQ(ids(banc.pravik), depart);
}

// Farther than one place, the element lands there and those it passes over
// each shift by one, in one step; past either end nothing moves.
TEST(CalquesToile, MovingSeveralPlacesShiftsThoseBetween)
{
    BancGestes banc;
    const CalquePtr a = banc.calque();
    const auto b = banc.poser(Genre::cadre, {10, 10}, {50, 50});
    const CalquePtr c = banc.calque();
    const auto d = banc.poser(Genre::ellipse, {10, 10}, {50, 50});
    banc.toile->objets().synchroniserCalques();
    const auto depart = ids(banc.pravik);

    // b is at index 1, and 1 + 3 = 4 is past the last index, 3. The move is refused outright, not
    // shortened to end at the top.
    banc.toile->calques().deplacerCalque(b.id, 3);
    EXPECT_FALSE(banc.annulations.peutAnnuler());
    // From index 0, three places up is exactly the top, so this one is accepted and b, c and d
    // each go down by one.
    banc.toile->calques().deplacerCalque(a->id(), 3);
    finDuTour();
    EXPECT_EQ(ids(banc.pravik), (std::vector<QUuid>{b.id, c->id(), d.id, a->id()}));
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Monter"));
    EXPECT_EQ(banc.enfants(), banc.attendus());
    // d is now at index 2 and lands at 0, pushing b and c up by one; a, outside the range crossed,
    // stays on top.
    banc.toile->calques().deplacerCalque(d.id, -2);
    finDuTour();
    EXPECT_EQ(ids(banc.pravik), (std::vector<QUuid>{d.id, b.id, c->id(), a->id()}));
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Descendre"));
    EXPECT_EQ(banc.enfants(), banc.attendus());
    annuler(banc);
    annuler(banc);
    EXPECT_EQ(ids(banc.pravik), depart);
}

TEST(CalquesToile, DeletingALayerOrAnObjectRow)
{
    BancGestes banc;
    const CalquePtr calque = banc.calque();
    const auto objet = banc.poser(Genre::cadre, {10, 10}, {50, 50});
    banc.toile->objets().synchroniserCalques();
    // The layer is made active so that deleting it must also clear the active layer.
    banc.atelier.setCalqueActif(calque->id());

    banc.toile->calques().supprimerCalque(calque->id());
    finDuTour();
    EXPECT_EQ(ids(banc.pravik), std::vector<QUuid>{objet.id});
    EXPECT_FALSE(banc.atelier.calqueActif());
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Supprimer le calque"));

    // The same call takes an object's id; only the step's name differs from a layer's.
    banc.toile->calques().supprimerCalque(objet.id);
    finDuTour();
    EXPECT_TRUE(banc.pravik.elements.empty());
    EXPECT_EQ(banc.annulations.nomAnnulation(), QStringLiteral("Supprimer"));
    // Undone in reverse order: the object comes back first, then the layer, which must return to
    // its place beneath it.
    annuler(banc);
    annuler(banc);
    EXPECT_EQ(ids(banc.pravik), (std::vector<QUuid>{calque->id(), objet.id}));
    EXPECT_EQ(banc.pravik.calques().front(), calque);  // the same layer back
}
