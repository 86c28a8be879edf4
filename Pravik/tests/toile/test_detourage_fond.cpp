// Subject lifting on a worker thread: the busy pointer while it runs, the
// answer landing as one step on the drawing it came from, or dropped when the
// drawing changed meanwhile.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "Banc.h"
#include "SegmenteurFactice.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/menus/MenuImageComplet.h"

using namespace pravik;

namespace {

// The sheet holds an opaque photo, so any transparency the tests find later comes from the removal
// and not from the starting picture.
struct BancDetourage : Banc {
    BancDetourage() : Banc(300, 200)
    {
        moteur::CalquePtr c = calque();
        QImage photo(300, 200, QImage::Format_ARGB32_Premultiplied);
        photo.fill(QColor(40, 120, 200));
        // The photo layer takes over the id of the layer calque() returned and then replaces the
        // last element. This comes before creer(), so the canvas is built on a drawing that
        // already shows the photo.
        c = moteur::CalquePeinture::creer(c->id(), 300, 200, photo);
        pravik.elements.back() = moteur::Element(c);
        creer().historique().setAnnulations(&annulations);
        toile->detourage().setSegmenteur(segmenteur);
    }
    ~BancDetourage() { segmenteur->liberer(); }  // a failed test leaves no worker waiting
    // Busy needs both the running job and the pointer. overrideCursor() gives null when none is
    // set, so it is tested before its shape is read.
    bool occupe() const
    {
        const QCursor* curseur = QGuiApplication::overrideCursor();
        return toile->detourage().detourageEnCours() && curseur && curseur->shape() == Qt::BusyCursor;
    }

    Annulations annulations;
    std::shared_ptr<SegmenteurFactice> segmenteur = std::make_shared<SegmenteurFactice>(true, true);
};

}  // namespace

TEST(DetourageFond, TheRemovalLandsAsOneStepOnTheUnchangedDrawing)
{
    BancDetourage banc;
    // Taken before the first call, so that the undo at the end can be compared with the untouched
    // drawing.
    const Photo avant = photo(banc.pravik);
    MenuImageComplet::supprimerArrierePlan(*banc.toile);
    EXPECT_TRUE(banc.occupe());
    EXPECT_EQ(banc.pravik.fond, moteur::Fond::blanc);  // nothing yet
    MenuImageComplet::supprimerArrierePlan(*banc.toile);  // ignored while one runs

    banc.segmenteur->liberer();
    // What follows reads the finished result, so a wait that runs out ends the test here.
    ASSERT_TRUE(attendreQue([&] { return !banc.toile->detourage().detourageEnCours(); }));
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    // One call for two requests shows that the second one started no run of its own.
    EXPECT_EQ(banc.segmenteur->appels, 1);
    finDuTour();
    EXPECT_EQ(banc.pravik.fond, moteur::Fond::transparent);
    const QImage apres = banc.pravik.aplatir();
    EXPECT_EQ(qAlpha(apres.pixel(2, 2)), 0);          // the background is gone
    EXPECT_EQ(qAlpha(apres.pixel(150, 100)), 255);    // the subject stays
    EXPECT_EQ(banc.annulations.nomAnnulation(), "Supprimer l'arrière-plan");

    // One undo brings back the layer and the white background together, so both belong to the same
    // step.
    banc.annulations.annuler();
    EXPECT_TRUE(photo(banc.pravik) == avant);
    EXPECT_EQ(banc.pravik.fond, moteur::Fond::blanc);
}

TEST(DetourageFond, AnAnswerForAChangedDrawingIsDropped)
{
    struct Cas {
        const char* quoi;
        std::function<void(BancDetourage&)> changer;
    };
    const Cas cas[] = {
        {"an object added",
         [](BancDetourage& b) {
             b.toile->edition().ajouterObjet(moteur::Objet::creer(moteur::Genre::cadre, {10, 10}, {50, 50}, {}, 4, 32),
                                   "Rectangle");
         }},
        {"an undo", [](BancDetourage& b) { b.annulations.annuler(); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        BancDetourage banc;
        // The line gives the undo case a step to take back. It is in place before the job starts,
        // so the change made afterwards is what differs from the drawing the job was given.
        banc.toile->edition().ajouterObjet(moteur::Objet::creer(moteur::Genre::ligne, {0, 0}, {90, 40}, {}, 4, 32),
                                           "Trait");
        finDuTour();
        bool appele = false;
        // The callback records whether an answer arrives. A dropped answer does not reach it, not
        // even as an empty mask.
        banc.toile->detourage().detourerEnFond([&](std::optional<moteur::Masque>) { appele = true; });
        c.changer(banc);
        finDuTour();
        // Taken after the change: the late answer must leave the changed drawing as it is, rather
        // than bring back the one the job started from.
        const Photo change = photo(banc.pravik);
        const QString etape = banc.annulations.nomAnnulation();

        banc.segmenteur->liberer();
        ASSERT_TRUE(attendreQue([&] { return !banc.toile->detourage().detourageEnCours(); }));
        EXPECT_FALSE(QGuiApplication::overrideCursor());
        EXPECT_FALSE(appele);
        EXPECT_TRUE(photo(banc.pravik) == change);
        // The name on top of the undo stack is also unchanged, so the dropped answer registered no
        // step.
        EXPECT_EQ(banc.annulations.nomAnnulation(), etape);
    }
}
