/*
 * Checks the tool palette: its layout in points, the highlight of the active tool, when the colour
 * card shows, and scrolling in a short window. Clicks on the buttons set the tool in the Atelier,
 * and the tests read back that tool, the buttons' state and the painted pixels. Two tests add a
 * ToileFactice on the same Atelier to log calls or supply a selection. Highlights and the colour
 * card may settle late, so those checks poll.
 */
#include "InterfaceTest.h"
#include "ToileFactice.h"

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/PravikToile/vues/BoutonOutil.h"
#include "Pravik/PravikToile/vues/PaletteOutils.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace pravik;

namespace {

class Palette : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        palette.setFixedHeight(800);
        palette.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    }
    void cliquer(Outil outil)
    {
        pravik::BoutonOutil* b = palette.bouton(outil);
        // cadreCapsule() is in the button's own coordinates, as mouseClick expects, so the click
        // lands on the capsule even where the widget extends beyond it.
        QTest::mouseClick(b, Qt::LeftButton, {}, b->cadreCapsule().center().toPoint());
    }
    // A point of a button's capsule that its symbol leaves alone.
    QColor fondDuBouton(Outil outil)
    {
        pravik::BoutonOutil* b = palette.bouton(outil);
        // The capsule is 36 × 34, so (5, 17) is half-way down, 5 points in from its left edge.
        return pixel(palette.carteOutils(), b, b->cadreCapsule().topLeft() + QPointF(5, 17));
    }

    Atelier atelier;
    pravik::PaletteOutils palette{atelier};
};

}  // namespace

TEST_P(Palette, QuatreGroupesEnDeuxColonnes)
{
    const auto& groupes = pravik::PaletteOutils::groupes();
    std::vector<Outil> suite;
    for (const auto& g : groupes)
        suite.insert(suite.end(), g.begin(), g.end());
    // Comparing the joined groups with the full list catches a missing, repeated or misplaced tool
    // at once.
    EXPECT_EQ(suite, std::vector<Outil>(tousLesOutils.begin(), tousLesOutils.end()));
    std::vector<std::size_t> tailles;
    for (const auto& g : groupes)
        tailles.push_back(g.size());
    EXPECT_EQ(tailles, (std::vector<std::size_t>{4, 5, 5, 6}));
    ASSERT_EQ(palette.boutons().size(), 20u);
    EXPECT_EQ(palette.width(), 102);
    EXPECT_EQ(palette.carteOutils()->width(), 86);
    EXPECT_EQ(palette.carteOutils()->mapTo(&palette, QPoint()).x(), 16);

    // Capsules of 36 × 34, 2 apart, 6 from the card's edge; the fifth tool of a
    // group alone in the left column.
    QWidget* carte = palette.carteOutils();
    // Gives a capsule's corner in card coordinates: the button's origin mapped to the card, plus
    // the capsule's offset in the button. The expected values follow from the pitch: 6 + 36 + 2 =
    // 44 across, 6 + 34 + 2 = 42 down, and two rows make 72.
    const auto capsule = [&](Outil o) {
        pravik::BoutonOutil* b = palette.bouton(o);
        return QRectF(b->mapTo(carte, QPoint()), QSizeF()).topLeft() + b->cadreCapsule().topLeft();
    };
    EXPECT_EQ(capsule(Outil::selection), QPointF(6, 6));
    EXPECT_EQ(capsule(Outil::zone), QPointF(44, 6));
    EXPECT_EQ(capsule(Outil::lasso), QPointF(6, 42));
    EXPECT_EQ(capsule(Outil::correcteur).x(), 6);
    EXPECT_EQ(capsule(Outil::correcteur).y() - capsule(Outil::pinceau).y(), 72);
    EXPECT_EQ(capsule(Outil::cache), capsule(Outil::surligneur) + QPointF(38, 72));
    EXPECT_EQ(palette.bouton(Outil::cadre)->cadreCapsule().size(), QSizeF(36, 34));

    // Between the two columns, a clear line down the card crosses exactly three
    // separators, each 6 under a group and 6 over the next.
    const QImage image = carte->grab().toImage();
    const QColor filet = socleva::Velmora::filet().resolve();
    std::vector<int> lignes;
    // Left capsules end at x = 42 and right ones start at 44, so column 43 crosses neither. Using
    // points as pixel indices relies on a device pixel ratio of 1.
    for (int y = 6; y < carte->height() - 6; ++y)
        if (proche(image.pixelColor(43, y), filet, 1))
            lignes.push_back(y);
    ASSERT_EQ(lignes.size(), 3u);
    // The lasso's capsule starts at 42, so the first line is at 42 + 34 + 6 = 82 and the next
    // group at 82 + 1 + 6 = 89.
    EXPECT_EQ(lignes[0], int(capsule(Outil::lasso).y()) + 34 + 6);
    EXPECT_EQ(capsule(Outil::pinceau).y(), lignes[0] + 1 + 6);
}

TEST_P(Palette, ChaqueBoutonChoisitSonOutilEtLeMarque)
{
    const QColor action = socleva::Velmora::action().resolve();
    const QColor papier = socleva::Velmora::papier().resolve();
    for (Outil o : tousLesOutils) {
        SCOPED_TRACE(nomBrut(o).toStdString());
        cliquer(o);
        EXPECT_EQ(atelier.outil(), o);
        for (pravik::BoutonOutil* b : palette.boutons())
            EXPECT_EQ(b->actif(), b->outil() == o);
        // The fill is compared only once progression() has reached its end, 1 here and 0 for the
        // neighbour; a pixel read earlier could be a blend.
        QTRY_COMPARE_WITH_TIMEOUT(palette.bouton(o)->progression(), 1.0, 5000);
        EXPECT_TRUE(memeCouleur(fondDuBouton(o), action));
        const Outil voisin = o == Outil::selection ? Outil::zone : Outil::selection;
        QTRY_COMPARE_WITH_TIMEOUT(palette.bouton(voisin)->progression(), 0.0, 5000);
        EXPECT_TRUE(memeCouleur(fondDuBouton(voisin), papier));
    }
}

TEST_P(Palette, LeBoutonDeLOutilCourantLeChoisitEncore)
{
    ToileFactice toile{atelier};
    cliquer(Outil::pinceau);
    EXPECT_EQ(toile.appels.count(QStringLiteral("outilChange")), 1);
}

TEST_P(Palette, LeNuancierDisparaitEnModeTampon)
{
    ToileFactice toile{atelier};
    QWidget* carte = palette.carteNuancier();
    ASSERT_TRUE(carte->isVisible());
    EXPECT_EQ(carte->width(), 86);

    cliquer(Outil::tampon);
    // The decision is checked straight after the click, while the card's visibility may follow
    // later and is polled.
    EXPECT_FALSE(palette.nuancierAffiche());
    QTRY_VERIFY_WITH_TIMEOUT(!carte->isVisible(), 5000);
    cliquer(Outil::cadre);
    EXPECT_TRUE(palette.nuancierAffiche());
    QTRY_VERIFY_WITH_TIMEOUT(carte->isVisible(), 5000);

    // A rectangle selected with the stamp tool: colour applies.
    toile.choisir({moteur::Objet::creer(moteur::Genre::cadre, {0, 0}, {9, 9}, nuancier()[0], 6, 32)});
    cliquer(Outil::tampon);
    EXPECT_TRUE(palette.nuancierAffiche());
    // A stamp selected, whatever the tool: it does not.
    moteur::Objet pouce = moteur::Objet::creer(moteur::Genre::texte, {0, 0}, {9, 9}, nuancier()[0], 6, 32);
    // A stamp is a text object whose text comes from tampons(), so its genre alone does not mark
    // it. Once selected, it outweighs the line tool chosen next.
    pouce.texte = tampons()[4];
    toile.choisir({pouce});
    cliquer(Outil::ligne);
    EXPECT_FALSE(palette.nuancierAffiche());
    QTRY_VERIFY_WITH_TIMEOUT(!carte->isVisible(), 5000);
}

// Too short, it scrolls under the wheel with no scroll bar, its width
// unchanged: the wheel over the cards brings the swatches whole into view.
TEST_P(Palette, DefileSansBarreQuandLaFenetreEstCourte)
{
    palette.setFixedHeight(300);
    QTRY_VERIFY_WITH_TIMEOUT(palette.verticalScrollBar()->maximum() > 0, 5000);
    EXPECT_FALSE(palette.verticalScrollBar()->isVisible());
    EXPECT_EQ(palette.width(), 102);
    EXPECT_EQ(palette.horizontalScrollBar()->maximum(), 0);

    // Where the buttons, which take no wheel, pass it on.
    QWidget* sous = palette.viewport();
    const QPoint point = sous->rect().center();
    for (int cran = 0; cran < 40; ++cran) {
        // An angle delta of -120 is one notch down. The bar stops at its maximum, so the exact
        // step per notch does not matter as long as forty reach the end.
        QWheelEvent roue(point, sous->mapToGlobal(point), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(sous, &roue);
    }
    EXPECT_EQ(palette.verticalScrollBar()->value(), palette.verticalScrollBar()->maximum());
    const QWidget* nuancier = palette.carteNuancier();
    EXPECT_TRUE(palette.viewport()->rect().contains(QRect(nuancier->mapTo(palette.viewport(), QPoint()), nuancier->size())));
}

INSTANTIATE_TEST_SUITE_P(Apparences, Palette, ::testing::Bool(), appearance);
