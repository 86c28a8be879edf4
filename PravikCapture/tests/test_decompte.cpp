// The countdown of a delayed capture: on the display under the pointer.
#include "PravikCapture/Capture/Decompte.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Two displays side by side: "Gauche" (0, 0, 200, 100) and "Droite" (200, 0,
// 100, 100). The disc, 120 across, is centred on the display whose area holds
// the pointer (left and top edges inclusive, right and bottom exclusive), on
// the primary display when none does.
TEST(Decompte, LeDisqueSeCentreSurLEcranSousLePointeur)
{
    const QRect gauche(0, 0, 200, 100), droite(200, 0, 100, 100);
    QList<QRect> ecrans;
    for (const QScreen* e : QGuiApplication::screens())
        ecrans.append(e->geometry());
    ASSERT_EQ(ecrans.size(), 2);
    ASSERT_TRUE(ecrans.contains(gauche) && ecrans.contains(droite));
    const QPoint surGauche(100 - 60, 50 - 60), surDroite(250 - 60, 50 - 60);
    const QPoint surPrincipal = QGuiApplication::primaryScreen()->geometry() == droite ? surDroite : surGauche;
    struct Cas {
        QPoint pointeur, origine;
    };
    const Cas cas[] = {
        {{50, 50}, surGauche},   {{199, 99}, surGauche},  {{200, 0}, surDroite},      {{299, 99}, surDroite},
        {{250, 50}, surDroite},  {{0, 0}, surGauche},     {{250, 150}, surPrincipal},  // on no display
        {{-1, 50}, surPrincipal},
    };
    capture::Decompte decompte;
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
