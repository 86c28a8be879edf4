// The notice toast on a manual clock: one notice at a time, only in the key
// window, its hold times, the pause before the next, closing, and the mascot's love.
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/mascot/Bulle.h"
#include "SoclevaUI/notices/NoticeToast.h"
#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Appearance.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace socleva;

namespace {

void vider()
{
    while (Notices::shared().next()) {
    }
}

bool activer(QWidget& fenetre)
{
    fenetre.activateWindow();
    return QTest::qWaitFor([&] { return fenetre.isActiveWindow(); }, 60000);
}

class Annonce : public ::testing::Test {
protected:
    void SetUp() override
    {
        vider();
        Clock::install(&horloge);
        fenetre.setGeometry(100, 100, 800, 500);
        toast = new NoticeToast(&fenetre);
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
        ASSERT_TRUE(activer(fenetre));
    }
    void TearDown() override
    {
        vider();
        Clock::install(nullptr);
    }
    QString titre() const { return toast->current() ? toast->current()->title : QString(); }
    // The window black and the toast well inside it, for reading pixels.
    void surFondNoir()
    {
        QPalette noir = fenetre.palette();
        noir.setColor(QPalette::Window, Qt::black);
        fenetre.setPalette(noir);
        fenetre.setAutoFillBackground(true);
        toast->move(100, 300);
    }

    ManualClock horloge;
    QWidget fenetre;
    NoticeToast* toast = nullptr;
};

}  // namespace

TEST_F(Annonce, TenuePuisPauseAvantLaSuivante)
{
    Notices::shared().info("A");
    QCoreApplication::processEvents();
    Notices::shared().error("B", QStringLiteral("détail"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(toast->shown());
    EXPECT_EQ(titre(), "A");
    EXPECT_EQ(Notices::shared().pending().size(), 1);  // one at a time

    horloge.advance(4.99);
    EXPECT_TRUE(toast->shown());
    horloge.advance(0.01);
    EXPECT_FALSE(toast->shown());
    EXPECT_EQ(titre(), "A");  // a hidden toast keeps its last notice
    horloge.advance(0.34);
    EXPECT_FALSE(toast->shown());
    horloge.advance(0.01);
    ASSERT_TRUE(toast->shown());
    EXPECT_EQ(titre(), "B");

    // An error stays 9 s.
    horloge.advance(8.99);
    EXPECT_TRUE(toast->shown());
    horloge.advance(0.01);
    EXPECT_FALSE(toast->shown());
    horloge.advance(1);
    EXPECT_FALSE(toast->shown());
    EXPECT_EQ(titre(), "B");
}

TEST_F(Annonce, FermerAnnuleLeMinuteur)
{
    Notices::shared().info("A");
    QCoreApplication::processEvents();
    horloge.advance(1);
    QTest::mouseClick(toast->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(toast->shown());
    // Posted during the pause: shown at once, the toast being hidden already.
    horloge.advance(0.1);
    Notices::shared().info("B");
    QCoreApplication::processEvents();
    ASSERT_TRUE(toast->shown());
    EXPECT_EQ(titre(), "B");
    // A's timer would have fired at 5 s: it was cancelled and B stays its own 5 s.
    horloge.advance(4.8);
    EXPECT_TRUE(toast->shown());
    horloge.advance(0.2);
    EXPECT_FALSE(toast->shown());
}

TEST_F(Annonce, SeulementDansLaFenetreCle)
{
    QWidget autre;
    autre.setGeometry(1000, 100, 800, 500);
    auto* autreToast = new NoticeToast(&autre);
    autre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&autre));
    ASSERT_TRUE(activer(autre));

    Notices::shared().info("A");
    QCoreApplication::processEvents();
    EXPECT_TRUE(autreToast->shown());
    EXPECT_FALSE(toast->shown());

    // Back to the first window: A was taken already and is not shown again.
    ASSERT_TRUE(activer(fenetre));
    EXPECT_FALSE(toast->shown());

    // A window that is not key lets notices wait until it becomes key.
    delete autreToast;
    ASSERT_TRUE(activer(autre));
    Notices::shared().info("B");
    QCoreApplication::processEvents();
    EXPECT_FALSE(toast->shown());
    EXPECT_EQ(Notices::shared().pending().size(), 1);
    ASSERT_TRUE(activer(fenetre));
    EXPECT_TRUE(toast->shown());
    EXPECT_EQ(titre(), "B");
}

TEST_F(Annonce, AmourDuSuccesEtBordure)
{
    Notices::shared().success("Enregistré");
    QCoreApplication::processEvents();
    EXPECT_EQ(toast->love(), 0);
    horloge.advance(0.24);
    EXPECT_EQ(toast->mascot()->love(), 0);
    horloge.advance(0.01);
    EXPECT_EQ(toast->love(), 1);
    EXPECT_EQ(toast->mascot()->love(), 1);
    EXPECT_EQ(toast->mascot()->mood(), Bulle::Mood::love);

    horloge.advance(5.35);
    Notices::shared().info("Astuce");
    QCoreApplication::processEvents();
    EXPECT_EQ(titre(), "Astuce");
    EXPECT_EQ(toast->mascot()->love(), 0);
    horloge.advance(1);
    EXPECT_EQ(toast->love(), 1);  // never lowered
}

TEST_F(Annonce, BoutonDuFichierEtToastCache)
{
    Notices::shared().info("Sans fichier");
    QCoreApplication::processEvents();
    EXPECT_TRUE(toast->revealButton()->isHidden());
    const QPoint fermer = toast->closeButton()->mapTo(&fenetre, toast->closeButton()->rect().center());
    EXPECT_EQ(fenetre.childAt(fermer), toast->closeButton());
    horloge.advance(5);
    // Hidden, the toast takes no clicks although it still holds its notice.
    EXPECT_EQ(fenetre.childAt(fermer), nullptr);

    horloge.advance(0.35);
    Notices::shared().success("Capture enregistrée", std::nullopt, QUrl::fromLocalFile("/tmp/x.png"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(toast->revealButton()->isHidden());
    EXPECT_EQ(toast->revealButton()->label().title, QStringLiteral("Afficher dans le dossier"));
    EXPECT_EQ(toast->closeButton()->accessibleName(), QStringLiteral("Fermer"));
}

TEST_F(Annonce, TexteSurUneOuPlusieursLignes)
{
    Notices::shared().info("Titre seul");
    QCoreApplication::processEvents();
    const int uneLigne = toast->sizeHint().height();
    const int largeurSeul = toast->sizeHint().width();
    const QPoint piedCentre(toast->geometry().center().x(), toast->geometry().bottom());
    horloge.advance(5.35);
    Notices::shared().info("Titre", QString(40, u'x').append(" ").repeated(6));
    QCoreApplication::processEvents();
    // The detail wraps within the 360-point column: the toast grows in height, not past the column.
    EXPECT_GT(toast->sizeHint().height(), uneLigne + 20);
    EXPECT_LE(toast->sizeHint().width(), largeurSeul - QFontMetrics(toast->font()).horizontalAdvance("Titre seul") + 360 + 40);
    // It keeps its bottom centre where its window put it.
    EXPECT_LE(std::abs(toast->geometry().center().x() - piedCentre.x()), 1);
    EXPECT_EQ(toast->geometry().bottom(), piedCentre.y());
}

TEST_F(Annonce, MouvementReduit)
{
    Notices::shared().info("A");
    QCoreApplication::processEvents();
    EXPECT_EQ(toast->presenceAnimation(), Motion::bouncy());
    QTest::mouseClick(toast->closeButton(), Qt::LeftButton);
    EXPECT_EQ(toast->presenceAnimation(), Motion::snappy());

    Appearance::shared().setReduceMotion(true);
    horloge.advance(0.35);
    Notices::shared().info("B");
    QCoreApplication::processEvents();
    ASSERT_TRUE(toast->shown());
    EXPECT_EQ(toast->presenceAnimation(), Animation::easeOut(0.15));
    horloge.advance(5);
    EXPECT_EQ(toast->presenceAnimation(), Animation::easeOut(0.15));
    Appearance::shared().setReduceMotion(false);
}

namespace {

// The window drawn as it shows on screen.
QColor pixelFenetre(QWidget& fenetre, QPoint p)
{
    return fenetre.grab().toImage().pixelColor(p);
}

bool proche(QColor a, QColor b, int tolerance = 4)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

// Before any notice, and once one has gone, a click anywhere over the toast
// reaches the button beneath it.
TEST_F(Annonce, ToastCacheLaissePasserLesClics)
{
    auto* dessous = new QPushButton(&fenetre);
    int clics = 0;
    QObject::connect(dessous, &QPushButton::clicked, [&] { ++clics; });
    toast->move(100, 300);
    dessous->setGeometry(toast->geometry());
    dessous->show();
    toast->raise();
    auto cliquer = [&](QPoint p) { QTest::mouseClick(fenetre.windowHandle(), Qt::LeftButton, {}, p); };

    for (QPoint p : {toast->geometry().center(), toast->geometry().topLeft() + QPoint(6, 4),
                     toast->geometry().bottomRight() - QPoint(6, 4)})
        cliquer(p);
    EXPECT_EQ(clics, 3);

    Notices::shared().info("Une annonce assez longue pour élargir le toast");
    QCoreApplication::processEvents();
    horloge.advance(1);
    dessous->setGeometry(toast->geometry());
    const QPoint surLaCapsule = toast->mapTo(&fenetre, toast->capsuleRect().center());
    cliquer(surLaCapsule);
    EXPECT_EQ(clics, 3);  // shown, the capsule takes it
    cliquer(toast->geometry().bottomRight() - QPoint(6, 4));  // the room kept below for the rise does not
    EXPECT_EQ(clics, 4);
    horloge.advance(5);
    cliquer(surLaCapsule);
    cliquer(toast->geometry().bottomRight() - QPoint(6, 4));
    EXPECT_EQ(clics, 6);
}

// The rise starts from below (nothing drawn), overshoots above the toast's own
// rectangle and settles; the sink is drawn below it: the window shows both.
// The border is the accent for an info and the danger red for an error.
TEST_F(Annonce, MonteeEntiereEtBordureSelonLeGenre)
{
    Tokens::neutres() = Tokens::Neutres::velmora();
    surFondNoir();

    Notices::shared().info("Une annonce");
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(toast->presence(), 0);  // the first rise starts hidden
    const QRect capsule = toast->capsuleRect().translated(toast->pos());
    // The bouncy spring's peak: about 0.126 × 164 points above the capsule's place.
    horloge.advance(0.27);
    EXPECT_GT(toast->presence(), 1.1);
    const QPoint auDessus(capsule.center().x(), toast->y() - 4);
    EXPECT_TRUE(proche(pixelFenetre(fenetre, auDessus), QColor(0xFF, 0xFF, 0xFF)));
    horloge.advance(2);
    EXPECT_TRUE(proche(pixelFenetre(fenetre, auDessus), Qt::black));
    const QPoint bordHaut(capsule.center().x(), capsule.top());
    EXPECT_TRUE(proche(pixelFenetre(fenetre, bordHaut), QColor(0xAB, 0x9F, 0xF2)));  // Lavande's accent
    EXPECT_TRUE(proche(pixelFenetre(fenetre, bordHaut + QPoint(0, 3)), QColor(0xFF, 0xFF, 0xFF)));  // surface

    QTest::mouseClick(toast->closeButton(), Qt::LeftButton);
    while (toast->presence() > 0.75)
        horloge.advance(0.005);
    const QPoint sousLeToast(capsule.center().x(), toast->geometry().bottom() + 8);
    EXPECT_GT(pixelFenetre(fenetre, sousLeToast).lightness(), 100);

    horloge.advance(1);
    Notices::shared().error("Une erreur");
    QCoreApplication::processEvents();
    horloge.advance(2);
    const QRect capsuleErreur = toast->capsuleRect().translated(toast->pos());
    EXPECT_TRUE(proche(pixelFenetre(fenetre, {capsuleErreur.center().x(), capsuleErreur.top()}), QColor(0xE5, 0x48, 0x4D)));
    Appearance::shared().setDark(true);
    EXPECT_TRUE(proche(pixelFenetre(fenetre, {capsuleErreur.center().x(), capsuleErreur.top()}), QColor(0xFF, 0x63, 0x69)));
    EXPECT_TRUE(proche(pixelFenetre(fenetre, {capsuleErreur.center().x(), capsuleErreur.top() + 3}), QColor(0x16, 0x1B, 0x28)));
    Appearance::shared().setDark(false);
    Tokens::neutres().reset();
}

// The mascot's love jump rises above the capsule's edge, whole.
TEST_F(Annonce, SautDAmourAuDessusDeLaCapsule)
{
    Tokens::brand() = Tokens::BrandPalette::lavande();
    surFondNoir();
    Notices::shared().info("Une annonce");
    QCoreApplication::processEvents();
    horloge.advance(2);
    Bulle* bulle = toast->mascot();
    const QRect capsule = toast->capsuleRect().translated(toast->pos());
    const int x = bulle->mapTo(&fenetre, bulle->bodyFrame().center().toPoint()).x();
    EXPECT_TRUE(proche(pixelFenetre(fenetre, {x, capsule.top() - 2}), Qt::black));
    bulle->setLove(1);
    // The drop's first bounce tops out 0.4 s in, 0.34 × 40 points up: 3.6 over the capsule.
    horloge.advance(0.4);
    EXPECT_TRUE(proche(pixelFenetre(fenetre, {x, capsule.top() - 2}), QColor(0xAB, 0x9F, 0xF2)));
}
