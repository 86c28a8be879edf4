// Unmarking an area of the grid of areas to paint again: only the cells the
// area wholly covers are unmarked, the last cells cut by the widget's edge
// included.
#include <gtest/gtest.h>

#include "Pravik/PravikToile/toile/GrilleSale.h"

using namespace pravik;

TEST(GrilleSale, AnAreaUnmarksOnlyTheCellsItWhollyCovers)
{
    // A 40 by 40 widget: cells of 16, the last row and column 8 wide.
    struct Cas {
        const char* quoi;
        QRect retiree;
        QRegion reste;
    };
    const QRect tout(0, 0, 40, 40);
    const Cas cas[] = {
        {"one whole cell", QRect(16, 16, 16, 16), QRegion(tout).subtracted(QRect(16, 16, 16, 16))},
        {"a cell short of one pixel", QRect(16, 16, 15, 16), QRegion(tout)},
        {"a cell and a half", QRect(0, 0, 24, 16), QRegion(tout).subtracted(QRect(0, 0, 16, 16))},
        {"the cells cut by the edge", QRect(32, 32, 8, 8), QRegion(tout).subtracted(QRect(32, 32, 8, 8))},
        {"past the widget", QRect(-10, -10, 100, 100), QRegion()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        GrilleSale grille;
        grille.redimensionner(QSize(40, 40));
        grille.toutAjouter();
        grille.retirer(c.retiree);
        // Compared as areas: the same area may come as other rectangles.
        const QRegion ecart = grille.region().xored(c.reste);
        EXPECT_TRUE(ecart.isEmpty()) << ecart.boundingRect().x() << "," << ecart.boundingRect().y() << " "
                                     << ecart.boundingRect().width() << "×" << ecart.boundingRect().height();
    }
}
