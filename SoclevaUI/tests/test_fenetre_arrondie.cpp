// Windows cut to a rounded shape on a desktop without a compositing manager
// (the test desktop: openbox alone), read from the screen as the X server
// shows it, at the scale the test runs at (1 and 1.5). At 1.5 a window's
// points fall between the screen's pixels: the cut must still follow the
// edge the window paints, pixel by pixel.
#include "SoclevaUI/bureau/Composition.h"
#include "SoclevaUI/bureau/FenetreArrondie.h"
#include "SoclevaUI/hints/HintBubble.h"
#include "SoclevaUI/hints/HintPanel.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>

using namespace socleva;

namespace {

bool attendre(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 60000); }

const QColor vert(40, 160, 90), rouge(220, 30, 30);

// A window of one colour beneath the shaped ones: by default over the
// screen, a pixel short of it, or the window manager would keep it above them.
class Fond : public QWidget {
public:
    explicit Fond(Qt::WindowFlags drapeaux = Qt::FramelessWindowHint) : QWidget(nullptr, drapeaux)
    {
        setGeometry(QGuiApplication::primaryScreen()->geometry().adjusted(0, 0, 0, -1));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), vert); }
};

// A red window cut to a rounded rectangle: what it paints fills its whole
// rectangle, so only the cut makes its edge.
class Arrondie : public QWidget {
public:
    Arrondie() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), forme_(*this) {}

    static QPainterPath forme(QSize taille) { return continuousRoundedRect(QRectF(QPointF(), QSizeF(taille)), 12); }

protected:
    void resizeEvent(QResizeEvent*) override { forme_.faconner(forme(size())); }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), rouge); }

private:
    FenetreArrondie forme_;
};

// The whole screen in its own pixels.
QImage ecran() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32); }

// Where the native window of `fenetre` stands on the screen, in pixels.
QPoint origineNative(QWidget& fenetre)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* r = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(fenetre.windowHandle()->winId()), racine, 0, 0), nullptr);
    const QPoint origine = r ? QPoint(r->dst_x, r->dst_y) : QPoint();
    std::free(r);
    return origine;
}

// The pixels of the window at `origine` (its size `taille` in points) that
// show otherwise than its shape `forme` says: those whose every part lies
// inside the shape must show the window (not `vert`, the window beneath),
// those whose every part lies outside it the window beneath. A pixel the
// edge crosses may show either. The first few, said.
QString ecarts(const QImage& vu, QPoint origine, QSize taille, const QPainterPath& forme, double ratio)
{
    QStringList dits;
    int total = 0;
    const int largeur = int(std::ceil(taille.width() * ratio)), hauteur = int(std::ceil(taille.height() * ratio));
    for (int y = -2; y < hauteur + 2; ++y)
        for (int x = -2; x < largeur + 2; ++x) {
            int dedans = 0;
            for (double dx : {0.05, 0.95})
                for (double dy : {0.05, 0.95})
                    dedans += forme.contains(QPointF((x + dx) / ratio, (y + dy) / ratio));
            if (dedans != 0 && dedans != 4)
                continue;
            const bool dessous = QColor(vu.pixel(origine + QPoint(x, y))) == vert;
            if (dessous == (dedans == 4) && total++ < 5)
                dits << QStringLiteral("%1,%2 : %3").arg(x).arg(y).arg(dessous ? "le dessous" : "la fenêtre");
        }
    return dits.join(QStringLiteral(" ; ")) + (total > 5 ? QStringLiteral(" (%1 en tout)").arg(total) : QString());
}

class FenetreArrondieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(desktopComposites());
        fond.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fond, 60000));
        ASSERT_TRUE(attendre([&] { return QColor(ecran().pixel(ecran().rect().center())) == vert; }));
        ASSERT_EQ(ecran().size(), QGuiApplication::primaryScreen()->geometry().size() * ratio());
    }

    static double ratio() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

    // Waits until the window shows whole and cut to `forme`; what differs when it never did.
    ::testing::AssertionResult decoupee(QWidget& fenetre, const QPainterPath& forme)
    {
        QString ecart = QStringLiteral("jamais montrée");
        if (attendre([&] {
                const QImage vu = ecran();
                const QPoint origine = origineNative(fenetre);
                const QPoint milieu = origine + QPoint(int(fenetre.width() * ratio() / 2), int(fenetre.height() * ratio() / 2));
                if (QColor(vu.pixel(milieu)) == vert)
                    return false;
                ecart = ecarts(vu, origine, fenetre.size(), forme, ratio());
                return ecart.isEmpty();
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(ecart);
    }

    Fond fond;
};

}  // namespace

// Of odd size, so that at 1.5 its edges fall between pixels.
TEST_F(FenetreArrondieTest, LaCoupeSuitLaFormePixelParPixel)
{
    Arrondie fenetre;
    fenetre.setGeometry(101, 101, 101, 61);
    fenetre.show();
    EXPECT_TRUE(decoupee(fenetre, Arrondie::forme(fenetre.size())));
    // A new size, a new cut.
    fenetre.resize(151, 41);
    EXPECT_TRUE(decoupee(fenetre, Arrondie::forme(fenetre.size())));
}

// The hint panel changes parent as it goes from window to window, and Qt
// then makes its native window anew as it shows it: the new one is cut too.
TEST_F(FenetreArrondieTest, UneBulleEstCoupeeDansChaqueFenetreOuElleSeMontre)
{
    Fond autre(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    autre.setGeometry(700, 300, 300, 200);
    autre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&autre, 60000));
    int proprietaire = 0;
    for (QWidget* fenetre : {static_cast<QWidget*>(&fond), static_cast<QWidget*>(&autre), static_cast<QWidget*>(&fond)}) {
        const QPoint pres = fenetre->mapToGlobal(QPoint(40, 40));
        HintPanel::shared().show(new HintBubble(QStringLiteral("Pot de peinture"), QStringLiteral("Remplir une zone.")),
                                 QRect(pres, QSize(40, 20)), true, &proprietaire, fenetre);
        QWidget* panneau = HintPanel::shared().window();
        const QPainterPath forme =
            continuousRoundedRect(QRectF(QPointF(), QSizeF(panneau->size())), HintBubble::cornerRadius);
        EXPECT_TRUE(decoupee(*panneau, forme));
        HintPanel::shared().hide(&proprietaire);
    }
}
