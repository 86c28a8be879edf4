// Pinned captures: where a pin goes and how big it is, what it shows, and how
// it moves, resizes and closes under the pointer.
#include "AnnotationTest.h"

#include "PravikCapture/Annotation/ContenuAnnotation.h"
#include "PravikCapture/Annotation/Epingle.h"
#include "Pravik/PravikToile/toile/ChampTexte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorSpace>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace {

// Pins left open by a test are closed before the next.
class Epingles : public Annotation {
protected:
    void TearDown() override
    {
        while (!capture::Epingle::ouvertes().empty())
            capture::Epingle::ouvertes().back()->fermer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Annotation::TearDown();
    }

    static capture::Epingle& epingler(QSize taille = {400, 300}, double echelle = 1)
    {
        QImage image = captureUnie(taille.width(), taille.height());
        image.setColorSpace(QColorSpace::SRgb);
        capture::Epingle& e = capture::Epingle::epingler(image, echelle);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&e));
        return e;
    }
};

void entrer(QWidget& w, bool dedans)
{
    if (dedans) {
        QEnterEvent entree(QPointF(10, 10), w.mapToGlobal(QPointF(10, 10)), w.mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(&w, &entree);
    } else {
        QEvent sortie(QEvent::Leave);
        QApplication::sendEvent(&w, &sortie);
    }
}

}  // namespace

TEST(Epingle, APinTakesAtMostHalfTheFreeAreaInItsTopRightCorner)
{
    struct Cas {
        QSize pixels;
        double echelle;
        std::optional<QRectF> visible;
        QRectF attendu;
    };
    const Cas cas[] = {
        // Scaled down to half the height: 700 × 437.5, 40 points from the corner.
        {{2880, 1800}, 2, QRectF(0, 0, 1440, 875), {700, 40, 700, 437.5}},
        // Small enough: the size the capture had on screen.
        {{300, 200}, 2, QRectF(0, 0, 1440, 875), {1250, 40, 150, 100}},
        // A free area that does not start at the origin (a bar on top, a screen on the right).
        {{300, 200}, 1, QRectF(1440, 28, 1920, 1052), {3020, 68, 300, 200}},
        // No screen: the capture's size in points, at the origin.
        {{300, 200}, 2, std::nullopt, {0, 0, 150, 100}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(capture::Epingle::cadre(c.pixels, c.echelle, c.visible), c.attendu) << c.pixels.width() << " " << c.echelle;
}

// "Épingler" commits the text being typed, pins the flattened capture above
// every window and closes the panel without asking; the pin outlives it.
TEST_F(Epingles, PinningShowsTheAnnotatedCaptureAboveEverythingAndClosesThePanel)
{
    auto f = ouvrir(captureUnie(400, 300, QColor(40, 120, 200)), {}, 2);
    f->vue().texte().editerTexte(moteur::Objet::creer(moteur::Genre::texte, {20, 20}, {20, 20}, moteur::Teinte::noir(), 1, 32),
                         true);
    f->vue().texte().champ()->setPlainText(QStringLiteral("Ici"));
    QTest::mouseClick(&f->contenu().bouton(QStringLiteral("Épingler")), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->findChild<QMessageBox*>());
    EXPECT_EQ(f->pravik().objets().size(), 1u);

    ASSERT_EQ(capture::Epingle::ouvertes().size(), 1u);
    capture::Epingle* e = capture::Epingle::ouvertes().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
    const Qt::WindowFlags drapeaux = e->windowFlags();
    EXPECT_TRUE(drapeaux.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(drapeaux.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(drapeaux.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(QRectF(e->geometry()),
              capture::Epingle::cadre({400, 300}, 2, QRectF(QGuiApplication::primaryScreen()->availableGeometry())));
    EXPECT_EQ(e->size(), QSize(200, 150));

    // The capture's own colour, as the screen showed it, fills the pin.
    const QImage vue = e->grab().toImage();
    const QColor milieu = vue.pixelColor(vue.width() / 2, vue.height() / 2);
    EXPECT_NEAR(milieu.red(), 40, 1);
    EXPECT_NEAR(milieu.green(), 120, 1);
    EXPECT_NEAR(milieu.blue(), 200, 1);

    f.reset();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(capture::Epingle::ouvertes().size(), 1u);
}

// Pins of one capture cover each other exactly, the newest in front.
TEST_F(Epingles, TwoPinsOfOneCaptureLieExactlyOnEachOther)
{
    capture::Epingle& premiere = epingler();
    capture::Epingle& seconde = epingler();
    EXPECT_EQ(premiere.geometry(), seconde.geometry());
    ASSERT_EQ(capture::Epingle::ouvertes().size(), 2u);
    EXPECT_EQ(capture::Epingle::ouvertes().back(), &seconde);
}

TEST_F(Epingles, TheCloseButtonShowsWhileThePointerIsOverThePin)
{
    capture::Epingle& e = epingler();
    QAbstractButton& fermer = e.boutonFermer();
    EXPECT_FALSE(fermer.isVisible());
    entrer(e.vue(), true);
    EXPECT_TRUE(fermer.isVisible());
    EXPECT_EQ(fermer.geometry(), QRect(e.width() - 30, 6, 24, 24));
    EXPECT_EQ(fermer.toolTip(), QStringLiteral("Fermer"));
    entrer(e.vue(), false);
    EXPECT_FALSE(fermer.isVisible());

    entrer(e.vue(), true);
    QPointer<capture::Epingle> suivie = &e;
    QTest::mouseClick(&fermer, Qt::LeftButton);
    EXPECT_TRUE(capture::Epingle::ouvertes().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return suivie.isNull(); }, 10000));
}

TEST_F(Epingles, ADoubleClickClosesThePinAndASingleDragMovesIt)
{
    capture::Epingle& e = epingler();
    const QPoint depart = e.pos();
    const QPoint milieu = e.rect().center();
    QTest::mouseClick(&e.vue(), Qt::LeftButton, {}, milieu);
    EXPECT_EQ(e.pos(), depart);

    QTest::mousePress(&e.vue(), Qt::LeftButton, {}, milieu);
    QTest::mouseMove(&e.vue(), milieu + QPoint(40, 30));
    QTest::mouseRelease(&e.vue(), Qt::LeftButton, {}, milieu + QPoint(40, 30));
    EXPECT_EQ(e.pos(), depart + QPoint(40, 30));
    EXPECT_EQ(capture::Epingle::ouvertes().size(), 1u);

    // The second press of a double click, as the window system reports it;
    // the release that follows would go to a window already closing.
    QPointer<capture::Epingle> suivie = &e;
    QTest::mouseClick(&e.vue(), Qt::LeftButton, {}, milieu);
    QMouseEvent double_(QEvent::MouseButtonDblClick, QPointF(milieu), e.vue().mapToGlobal(QPointF(milieu)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&e.vue(), &double_);
    EXPECT_TRUE(capture::Epingle::ouvertes().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return suivie.isNull(); }, 10000));
}

// Dragging an edge or a corner resizes with the capture's proportions, the
// opposite side staying put and the close button in its corner.
TEST_F(Epingles, ResizingKeepsTheProportionsAndTheOppositeSide)
{
    struct Cas {
        const char* nom;
        QPoint prise;  // from the pin's top left
        QPoint glisse;
        QRect attendu;  // relative to the pin's former top left
    };
    const Cas cas[] = {
        {"bottom right corner", {398, 298}, {80, 10}, {0, 0, 480, 360}},
        {"right edge", {399, 150}, {-100, 40}, {0, 0, 300, 225}},
        {"left edge", {1, 150}, {-40, 0}, {-40, 0, 440, 330}},
        {"top edge", {200, 0}, {0, -60}, {0, -60, 480, 360}},
        {"top left corner, shrunk to the least", {1, 1}, {390, 0}, {352, 264, 48, 36}},
    };
    for (const Cas& c : cas) {
        capture::Epingle& e = epingler();
        ASSERT_EQ(e.size(), QSize(400, 300));
        const QPoint origine = e.pos();
        QTest::mousePress(&e.vue(), Qt::LeftButton, {}, c.prise);
        QTest::mouseMove(&e.vue(), c.prise + c.glisse);
        QTest::mouseRelease(&e.vue(), Qt::LeftButton, {}, c.prise + c.glisse);
        EXPECT_EQ(e.geometry(), c.attendu.translated(origine)) << c.nom;
        EXPECT_EQ(e.boutonFermer().geometry(), QRect(e.width() - 30, 6, 24, 24)) << c.nom;
        // The image still fills the pin.
        const QImage vue = e.grab().toImage();
        EXPECT_NEAR(vue.pixelColor(vue.width() / 2, vue.height() - 12).blue(), 200, 1) << c.nom;
        e.fermer();
    }
}
