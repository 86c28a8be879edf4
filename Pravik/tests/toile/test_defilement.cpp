#include <gtest/gtest.h>

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include "Banc.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/fenetre/Zoom.h"

using namespace pravik;

namespace {

// A scroll view shown as a window of the given size around a canvas.
struct BancDefilement : Banc {
    BancDefilement(std::int64_t largeur, std::int64_t hauteur, int l, int h) : Banc(largeur, hauteur)
    {
        defilement = std::make_unique<DefilementToile>(creer(), socleva::Velmora::nuage());
        defilement->resize(l, h);
        defilement->show();
    }
    ~BancDefilement() { toile.release(); }  // the scroll view owns the canvas

    std::unique_ptr<DefilementToile> defilement;
};

}  // namespace

TEST(DefilementToile, FitsOnceTheWindowHasRoomNeverBeyondActualSize)
{
    struct Cas {
        std::int64_t largeur, hauteur;
        int l, h;
        double zoom;
    };
    const Cas cas[] = {
        {400, 300, 1000, 800, 1},                // 2.35 clamped to 1
        {4000, 1000, 1000, 800, 0.235},
        {16000, 1000, 500, 400, 0.05},           // 0.029375 raised to the minimum
    };
    for (const auto& c : cas) {
        BancDefilement banc(c.largeur, c.hauteur, c.l, c.h);
        EXPECT_NEAR(banc.defilement->grossissement(), c.zoom, 1e-9) << c.largeur << "x" << c.hauteur;
        EXPECT_NEAR(banc.toile->objets().zoom(), c.zoom, 1e-9);
        EXPECT_NEAR(banc.atelier.zoom(), c.zoom, 1e-9);
        EXPECT_TRUE(banc.defilement->suitLaFenetre());
    }

    // Too narrow: no fit until the area is wider than 200 and taller than 150.
    BancDefilement etroit(4000, 1000, 190, 600);
    EXPECT_EQ(etroit.defilement->grossissement(), 1);
    etroit.defilement->resize(300, 600);
    EXPECT_NEAR(etroit.defilement->grossissement(), 300.0 / 4000 * 0.94, 1e-9);
}

TEST(DefilementToile, ASmallDrawingSitsCentred)
{
    BancDefilement banc(400, 300, 1000, 800);
    const QTransform t = banc.toile->versEcran();
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(300, 550));   // bottom-left corner
    EXPECT_EQ(t.map(QPointF(400, 300)), QPointF(700, 250));
    EXPECT_EQ(banc.toile->versDessin(QPointF(500, 400)), QPointF(200, 150));
}

TEST(DefilementToile, AChosenZoomStopsFollowingTheWindowUntilTheNextFit)
{
    socleva::Appearance::shared().setReduceMotion(true);
    BancDefilement banc(4000, 1000, 1000, 800);
    banc.defilement->zoomer(2, true, true);  // immediate: motion is reduced
    EXPECT_EQ(banc.defilement->grossissement(), 2);
    EXPECT_EQ(banc.toile->objets().zoom(), 2);
    EXPECT_FALSE(banc.defilement->suitLaFenetre());
    banc.defilement->resize(1200, 800);
    EXPECT_EQ(banc.defilement->grossissement(), 2);

    banc.defilement->ajusterALaFenetre(true);
    EXPECT_TRUE(banc.defilement->suitLaFenetre());
    EXPECT_NEAR(banc.defilement->grossissement(), 0.94 * 1200 / 4000, 1e-9);
    banc.defilement->resize(1000, 800);
    EXPECT_NEAR(banc.defilement->grossissement(), 0.235, 1e-9);
    socleva::Appearance::shared().setReduceMotion(false);
}

TEST(DefilementToile, ZoomKeepsTheMiddleOfWhatIsSeen)
{
    BancDefilement banc(4000, 1000, 1000, 800);
    // The whole drawing is visible: zooming centres on its middle.
    banc.defilement->zoomer(1, false, true);
    EXPECT_NEAR(banc.defilement->visible().center().x(), 2000, 1);
    EXPECT_NEAR(banc.defilement->visible().center().y(), 500, 1);
    // Overflowing: the middle of the visible part stays in place.
    banc.defilement->zoomer(4, false, true);
    const QPointF milieu = banc.defilement->visible().center();
    EXPECT_NEAR(milieu.x(), 2000, 1);
    EXPECT_NEAR(milieu.y(), 500, 1);
    // The visible area never leaves an overflowing drawing.
    banc.defilement->zoomer(32, false, true);
    const QRectF vu = banc.defilement->visible();
    EXPECT_GE(vu.left(), 0);
    EXPECT_LE(vu.right(), 4000);
    EXPECT_NEAR(vu.center().x(), 2000, 1);
}

TEST(DefilementToile, AnimatedZoomEndsAtItsTargetAndKeepsFollowing)
{
    BancDefilement banc(4000, 1000, 1000, 800);
    banc.defilement->ajusterALaFenetre(true);
    banc.defilement->zoomer(0.5, true, false);
    EXPECT_TRUE(attendreQue([&] { return banc.defilement->grossissement() == 0.5; }));
    // The canvas ignores the last step when it is within 0.0001 of the one before.
    EXPECT_NEAR(banc.toile->objets().zoom(), 0.5, 1e-4);
    EXPECT_TRUE(banc.defilement->suitLaFenetre());
}

namespace {

// A wheel turned over the canvas at `point` (its coordinates, which are the
// scroll view's too). The window gives it to the canvas, which leaves it to
// the scroll view; a synthetic one does not travel up, so it goes there.
void tourner(BancDefilement& banc, QPointF point, QPoint angle, Qt::KeyboardModifiers touches)
{
    QWheelEvent e(point, banc.toile->mapToGlobal(point), QPoint(), angle, Qt::NoButton, touches, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(banc.defilement.get(), &e);
}

void pincer(Banc& banc, QPointF point, double valeur)
{
    QNativeGestureEvent e(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, point, point,
                          banc.toile->mapToGlobal(point), valeur, QPointF());
    QApplication::sendEvent(banc.toile.get(), &e);
}

}  // namespace

// Ctrl+wheel and a pinch zoom around the pointer: the drawing point under it
// stays there. Both end the following of the window and stop at the limits.
TEST(DefilementToile, PointerZoomsKeepThePointUnderThePointer)
{
    BancDefilement banc(4000, 3000, 1000, 800);
    const QPointF pointeur(700, 300);
    const QPointF sous = banc.toile->versDessin(pointeur);

    tourner(banc, pointeur, {0, 120}, Qt::ControlModifier);
    const double apresCran = banc.defilement->grossissement();
    EXPECT_GT(apresCran, 0.235 * 1.1);
    EXPECT_NEAR(banc.toile->versDessin(pointeur).x(), sous.x(), 0.5);
    EXPECT_NEAR(banc.toile->versDessin(pointeur).y(), sous.y(), 0.5);
    EXPECT_EQ(banc.toile->objets().zoom(), apresCran);
    EXPECT_FALSE(banc.defilement->suitLaFenetre());

    pincer(banc, pointeur, 0.5);
    EXPECT_NEAR(banc.defilement->grossissement(), apresCran * 1.5, 1e-9);
    EXPECT_NEAR(banc.toile->versDessin(pointeur).x(), sous.x(), 0.5);
    EXPECT_NEAR(banc.toile->versDessin(pointeur).y(), sous.y(), 0.5);

    tourner(banc, pointeur, {0, -120 * 40}, Qt::ControlModifier);
    EXPECT_EQ(banc.defilement->grossissement(), DefilementToile::grossissementMin);
    for (int i = 0; i < 20; ++i)
        pincer(banc, pointeur, 1);
    EXPECT_EQ(banc.defilement->grossissement(), DefilementToile::grossissementMax);
}

// One notch of Ctrl+wheel from 100 % zooms by about a fifth, shown as
// "120 %", and the notch back returns to 100 %. A touchpad's eight small
// steps of the same turn do as much as the notch.
TEST(DefilementToile, ACtrlWheelNotchZoomsByAboutAFifth)
{
    BancDefilement banc(4000, 3000, 1000, 800);
    const QPointF pointeur(500, 400);
    banc.defilement->zoomer(1, false, true);

    tourner(banc, pointeur, {0, 120}, Qt::ControlModifier);
    const double cran = banc.defilement->grossissement();
    EXPECT_EQ(Zoom::etiquetteZoom(cran), QStringLiteral("120 %"));
    tourner(banc, pointeur, {0, -120}, Qt::ControlModifier);
    EXPECT_NEAR(banc.defilement->grossissement(), 1, 1e-9);

    for (int i = 0; i < 8; ++i)
        tourner(banc, pointeur, {0, 15}, Qt::ControlModifier);
    EXPECT_NEAR(banc.defilement->grossissement(), cran, 1e-9);
}

// The wheel alone scrolls up and down, with Shift sideways; the zoom stays.
TEST(DefilementToile, TheWheelScrollsAndShiftTurnsItSideways)
{
    BancDefilement banc(4000, 3000, 1000, 800);
    banc.defilement->zoomer(1, false, true);
    const QPointF depart = banc.defilement->origine();

    tourner(banc, {500, 400}, {0, -240}, Qt::NoModifier);
    EXPECT_EQ(banc.defilement->origine().x(), depart.x());
    EXPECT_LT(banc.defilement->origine().y(), depart.y());  // down the drawing: y runs up

    const QPointF avant = banc.defilement->origine();
    tourner(banc, {500, 400}, {0, -240}, Qt::ShiftModifier);
    EXPECT_GT(banc.defilement->origine().x(), avant.x());
    EXPECT_EQ(banc.defilement->origine().y(), avant.y());
    EXPECT_EQ(banc.defilement->grossissement(), 1);
}
