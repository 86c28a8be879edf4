/*
 * Checks that a ScreenAnchor reports its view's frame in screen coordinates once the view is
 * shown, follows the window when it moves, and forgets a deleted view.
 */
#include "SoclevaUI/anchor/ScreenAnchor.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace socleva;

TEST(Ancre, CadreALEcranSuitLaVue)
{
    ScreenAnchor ancre;
    EXPECT_FALSE(ancre.screenFrame());
    EXPECT_FALSE(ancre.center());

    auto* fenetre = new QWidget;
    fenetre->setGeometry(100, 120, 300, 200);
    auto* vue = new QWidget(fenetre);
    vue->setGeometry(10, 20, 50, 30);
    ancre.setView(vue);
    EXPECT_FALSE(ancre.screenFrame());  // not shown yet
    fenetre->show();
    QApplication::processEvents();
    ASSERT_TRUE(ancre.screenFrame());
    EXPECT_EQ(*ancre.screenFrame(), QRect(vue->mapToGlobal(QPoint()), QSize(50, 30)));
    EXPECT_EQ(ancre.window(), fenetre);
    fenetre->move(300, 320);
    QApplication::processEvents();
    EXPECT_EQ(ancre.screenFrame()->topLeft(), vue->mapToGlobal(QPoint()));
    EXPECT_EQ(*ancre.center(), QRectF(*ancre.screenFrame()).center());

    // This also deletes vue, a child of the window; the anchor outlives both and must not keep a
    // dangling pointer.
    delete fenetre;
    EXPECT_FALSE(ancre.screenFrame());
    EXPECT_EQ(ancre.view(), nullptr);

    ScreenAnchor autre;
    EXPECT_NE(&autre, &ancre);
}
