// The cursors of the canvas: the ring that shows the brush at the zoom, and
// the cursor of each tool.
#include <gtest/gtest.h>

#include <QPixmap>
#include <cmath>
#include <limits>

#include "InterfaceTest.h"
#include "Banc.h"
#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/gestes/Curseurs.h"
#include "Pravik/PravikToile/gestes/Maniement.h"

using namespace pravik;

TEST(Curseurs, TheRingShowsTheBrushOnScreenAndGivesWayToTheCrosshairWhenSmall)
{
    struct Cas {
        double diametre;
        double image;  // side of the ring's image in points; 0: the crosshair
        int centre;
    };
    const Cas cas[] = {
        {4, 0, 0},        // brush 4 at zoom 1
        {8, 12, 6},       // brush 4 at zoom 2
        {5.99, 0, 0},     // just under the smallest ring
        {6, 10, 5},       // the smallest ring
        {300, 260, 130},  // capped at 256
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const auto& k : cas) {
        for (double dpr : {1.0, 2.0}) {
            const QCursor curseur = curseurPinceau(k.diametre, dpr);
            if (k.image == 0) {
                EXPECT_EQ(curseur.shape(), Qt::CrossCursor) << k.diametre;
                continue;
            }
            ASSERT_EQ(curseur.shape(), Qt::BitmapCursor) << k.diametre;
            const QPixmap image = curseur.pixmap();
            EXPECT_EQ(image.devicePixelRatio(), dpr);
            EXPECT_EQ(image.size(), QSize(int(k.image * dpr), int(k.image * dpr))) << k.diametre;
            EXPECT_EQ(curseur.hotSpot(), QPoint(k.centre, k.centre)) << k.diametre;
        }
    }
}

TEST(Curseurs, TheRingIsBlackOverWhiteAtTheScreensResolution)
{
    // A ring of 40 points at twice the resolution: on the middle row, the
    // white line (2 points) spans device pixels 2 to 5 from each edge of the
    // ring's square and the black one (1 point) pixels 3 and 4 over it.
    const QImage image = curseurPinceau(40, 2).pixmap().toImage();
    ASSERT_EQ(image.size(), QSize(88, 88));
    const QColor blanc(255, 255, 255, 230);  // white at 0.9
    const QColor sombre(47, 47, 47, 250);    // black at 0.8 over it
    const QColor vide(0, 0, 0, 0);
    const int y = 44;
    const std::pair<int, QColor> rangee[] = {
        {0, vide}, {1, vide}, {2, blanc}, {3, sombre}, {4, sombre}, {5, blanc}, {6, vide}, {44, vide},
        {82, blanc}, {83, sombre}, {84, sombre}, {85, blanc}, {86, vide}, {87, vide},
    };
    // Within the antialiasing of a curve: a few levels, the faintest fringe aside.
    const auto comme = [](const QColor& vu, const QColor& attendu) {
        return attendu.alpha() == 0 ? ::testing::AssertionResult(vu.alpha() <= 8) : memeCouleur(vu, attendu, 8);
    };
    for (const auto& [x, attendu] : rangee)
        EXPECT_TRUE(comme(image.pixelColor(x, y), attendu)) << "x " << x;
    // The same across the top, the ring being round.
    for (const auto& [x, attendu] : rangee)
        EXPECT_TRUE(comme(image.pixelColor(y, x), attendu)) << "y " << x;
}

TEST(Curseurs, EachToolHasItsCursor)
{
    Banc banc;
    banc.creer();
    for (Outil outil : tousLesOutils) {
        const QCursor curseur = creerManiement(outil, *banc.toile)->curseur(12, 1.5, 1);
        switch (outil) {
        case Outil::selection: EXPECT_EQ(curseur.shape(), Qt::ArrowCursor); break;
        case Outil::texte: EXPECT_EQ(curseur.shape(), Qt::IBeamCursor); break;
        case Outil::pinceau:
        case Outil::gomme:
        case Outil::correcteur:
            // The brush size times the zoom, 4 points larger.
            EXPECT_EQ(curseur.shape(), Qt::BitmapCursor);
            EXPECT_EQ(curseur.pixmap().size(), QSize(22, 22));
            break;
        default: EXPECT_EQ(curseur.shape(), Qt::CrossCursor) << nomBrut(outil).toStdString(); break;
        }
    }
}
