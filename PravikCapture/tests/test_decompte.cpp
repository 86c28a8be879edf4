// The countdown of a delayed capture: on the display under the pointer.
#include "Capture/Decompte.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Two displays side by side: "Gauche" (0, 0, 200, 100), the primary one, and
// "Droite" (200, 0, 100, 100). The disc, 120 across, is centred on the display
// whose area holds the pointer (left and top edges inclusive, right and
// bottom exclusive), on the primary display when none does.
TEST(Decompte, LeDisqueSeCentreSurLEcranSousLePointeur)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    ASSERT_EQ(QGuiApplication::screens()[1]->geometry(), QRect(200, 0, 100, 100));
    struct Cas {
        QPoint pointeur, origine;
    };
    const Cas cas[] = {
        {{50, 50}, {100 - 60, 50 - 60}},  {{199, 99}, {100 - 60, 50 - 60}}, {{200, 0}, {250 - 60, 50 - 60}},
        {{299, 99}, {250 - 60, 50 - 60}}, {{250, 50}, {250 - 60, 50 - 60}}, {{50, 50}, {100 - 60, 50 - 60}},
        {{250, 150}, {100 - 60, 50 - 60}},  // on no display
    };
    Decompte decompte;
    for (const Cas& c : cas) {
        QCursor::setPos(c.pointeur);
        ASSERT_EQ(QCursor::pos(), c.pointeur);
        decompte.afficher(3);
        EXPECT_TRUE(decompte.isVisible());
        EXPECT_EQ(decompte.pos(), c.origine) << c.pointeur.x() << "," << c.pointeur.y();
    }
    decompte.hide();
}

}  // namespace
