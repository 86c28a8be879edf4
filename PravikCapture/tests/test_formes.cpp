// On a desktop without a compositing manager (the test desktop: openbox
// alone), the countdown disc and a pin show the window beneath them outside
// their round shape, not black: read from the screen as the X server shows it.
#include "PravikCapture/Annotation/Epingle.h"
#include "PravikCapture/Capture/Decompte.h"
#include "SoclevaUI/bureau/Composition.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool attendre(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 60000); }

const QColor dessous(40, 160, 90);

// A window of one colour over the screen, beneath the shaped ones; a pixel
// short of the whole screen, or the window manager would take it for a
// full-screen window and keep it above them.
class Fond : public QWidget {
public:
    Fond() : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        setGeometry(QGuiApplication::primaryScreen()->geometry().adjusted(0, 0, 0, -1));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), dessous); }
};

// The screen's pixels in `cadre`, from the root window.
QImage ecran(const QRect& cadre)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, cadre.x(), cadre.y(), cadre.width(), cadre.height()).toImage();
}

bool proche(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

class Formes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(socleva::desktopComposites());
        fond.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fond, 60000));
        const QRect tout = fond.geometry();
        ASSERT_TRUE(attendre([&] { return ecran(tout).pixelColor(tout.width() / 2, tout.height() / 2) == dessous; }));
    }

    // Once `dedans` (window coordinates) shows `couleur`, the corners show
    // the window beneath, and every pixel of the window's rectangle is either
    // the window beneath or the shape's colour: no black, no sliver of
    // another colour along the edge (`texte` excepted).
    void verifier(const QWidget& fenetre, QPoint dedans, QColor couleur, QRect texte = {})
    {
        const QRect cadre = fenetre.geometry();
        ASSERT_TRUE(attendre([&] { return proche(ecran(cadre).pixelColor(dedans), couleur); }))
            << qPrintable(ecran(cadre).pixelColor(dedans).name());
        const QImage vu = ecran(cadre);
        const int l = cadre.width() - 1, h = cadre.height() - 1;
        for (QPoint coin : {QPoint(0, 0), QPoint(l, 0), QPoint(0, h), QPoint(l, h)})
            EXPECT_EQ(vu.pixelColor(coin), dessous) << coin.x() << ',' << coin.y();
        int autres = 0;
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x <= l; ++x) {
                const QColor c = vu.pixelColor(x, y);
                if (!texte.contains(x, y) && c != dessous && !proche(c, couleur) && autres++ < 5)
                    ADD_FAILURE() << x << ',' << y << ' ' << qPrintable(c.name());
            }
        EXPECT_EQ(autres, 0);
    }

    Fond fond;
};

TEST_F(Formes, LeDisqueDuDecompteMontreLaFenetreDessousAutour)
{
    capture::Decompte decompte;
    decompte.afficher(3);
    ASSERT_EQ(decompte.size(), QSize(120, 120));
    verifier(decompte, QPoint(60, 8), QColor::fromRgbF(0.1f, 0.1f, 0.12f), decompte.etiquette().geometry());
    decompte.hide();
}

TEST_F(Formes, UneEpingleMontreLaFenetreDessousDansSesCoins)
{
    QImage rouge(300, 200, QImage::Format_ARGB32_Premultiplied);
    rouge.fill(Qt::red);
    capture::Epingle& epingle = capture::Epingle::epingler(rouge, 1);
    verifier(epingle, QPoint(epingle.width() / 2, epingle.height() / 2), Qt::red);
    epingle.fermer();
}

}  // namespace
