// Hover hints on a real X desktop: real pointer events, the delay and the fade
// on a manual clock.
#include "SoclevaUI/hints/Hint.h"
#include "SoclevaUI/hints/HintBubble.h"
#include "SoclevaUI/hints/HintPanel.h"
#include "SoclevaUI/bureau/Composition.h"
#include "SoclevaUI/tabs/PillTabBar.h"
#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <functional>

using namespace socleva;

namespace {

// What the X server sends back (pointer crossings, a window's place, its
// pixels) comes when it comes: a busy machine can take seconds.
bool attendre(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 60000); }
bool exposee(QWidget* fenetre) { return QTest::qWaitForWindowExposed(fenetre, 60000); }

class Bulles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::install(&horloge);
        fenetre.setGeometry(300, 300, 500, 120);
        auto* l = new QHBoxLayout(&fenetre);
        un = new QPushButton(QStringLiteral("Un"));
        deux = new QPushButton(QStringLiteral("Deux"));
        l->addWidget(un);
        l->addWidget(deux);
        indice1 = Hint::attach(un, QStringLiteral("Un"), QStringLiteral("Le premier"), QStringLiteral("⌃1"),
                               Hint::Edge::bottom);
        indice2 = Hint::attach(deux, QStringLiteral("Deux"), QStringLiteral("Le second"));
        fenetre.show();
        ASSERT_TRUE(exposee(&fenetre));
        QTest::mouseMove(&fenetre, QPoint(2, 2));
    }
    void TearDown() override
    {
        HintPanel::shared().hide(HintPanel::shared().owner());
        Clock::install(nullptr);
    }

    ManualClock horloge;
    QWidget fenetre;
    QPushButton* un = nullptr;
    QPushButton* deux = nullptr;
    Hint* indice1 = nullptr;
    Hint* indice2 = nullptr;
};

}  // namespace

TEST_F(Bulles, RienAvantLeReposPuisUneBulleDe240)
{
    QTest::mouseMove(un, un->rect().center());
    ASSERT_TRUE(attendre([&] { return indice1->hovering(); }));
    horloge.advance(0.34);
    EXPECT_FALSE(HintPanel::shared().isShown());
    horloge.advance(0.02);
    ASSERT_TRUE(HintPanel::shared().isShown());
    EXPECT_EQ(HintPanel::shared().owner(), &indice1->anchor());
    EXPECT_EQ(HintPanel::shared().window()->width(), 240);
    // Below the button (bottom edge), 8 points under it.
    const QRect bouton(un->mapToGlobal(QPoint()), un->size());
    EXPECT_TRUE(attendre([&] { return HintPanel::shared().window()->geometry().top() == bouton.bottom() + 1 + 8; }))
        << HintPanel::shared().window()->geometry().top() << " " << bouton.bottom();

    // Leaving hides it at once.
    QTest::mouseMove(&fenetre, QPoint(2, 2));
    ASSERT_TRUE(attendre([&] { return !indice1->hovering(); }));
    EXPECT_FALSE(HintPanel::shared().isShown());
}

// A view scrolled from under a pointer that stays still is not told the
// pointer left: a turn of the wheel hides its bubble, and when the rest ends
// on a view gone from under the pointer, it shows none.
TEST_F(Bulles, PasDeBulleQuandLaVueAQuitteLePointeurSansLeSavoir)
{
    QTest::mouseMove(un, un->rect().center());
    ASSERT_TRUE(attendre([&] { return indice1->hovering(); }));
    horloge.advance(0.4);
    ASSERT_TRUE(HintPanel::shared().isShown());
    const QPointF milieu = QRectF(un->rect()).center();
    QWheelEvent molette(milieu, un->mapToGlobal(milieu), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(un, &molette);
    EXPECT_FALSE(HintPanel::shared().isShown());
    horloge.advance(0.4);
    EXPECT_FALSE(HintPanel::shared().isShown());

    QTest::mouseMove(deux, deux->rect().center());
    ASSERT_TRUE(attendre([&] { return indice2->hovering(); }));
    deux->move(deux->x(), deux->y() + deux->height() + 10);
    horloge.advance(0.4);
    EXPECT_FALSE(HintPanel::shared().isShown());
}

// A menu opened over a control hides its hint, and none shows while it is
// open. Chosen from, the menu closes over the control beneath the pointer:
// the pointer enters it without moving, and its hint waits for it to move.
TEST_F(Bulles, UnMenuOuvertParDessusCacheLaBulleJusquAuPointeurQuiBouge)
{
    QTest::mouseMove(deux, deux->rect().center());
    ASSERT_TRUE(attendre([&] { return indice2->hovering(); }));
    horloge.advance(0.4);
    ASSERT_TRUE(HintPanel::shared().isShown());

    QMenu menu;
    menu.addAction(QStringLiteral("Bleu ciel"));
    menu.popup(deux->mapToGlobal(deux->rect().center()) - QPoint(4, 4));
    EXPECT_FALSE(HintPanel::shared().isShown());
    ASSERT_TRUE(exposee(&menu));
    QEnterEvent dessous(QPointF(deux->rect().center()), QPointF(deux->rect().center()),
                        QPointF(deux->mapToGlobal(deux->rect().center())));
    QApplication::sendEvent(deux, &dessous);
    horloge.advance(0.4);
    EXPECT_FALSE(HintPanel::shared().isShown()) << "bulle sous le menu ouvert";

    menu.hide();
    QApplication::sendEvent(deux, &dessous);  // what the server sends once the menu is gone
    horloge.advance(0.4);
    EXPECT_FALSE(HintPanel::shared().isShown()) << "bulle sous le pointeur resté où le menu s’est fermé";

    QTest::mouseMove(deux, deux->rect().center() + QPoint(3, 0));
    ASSERT_TRUE(attendre([&] {
        horloge.advance(0.4);
        return HintPanel::shared().isShown();
    })) << "pas de bulle une fois le pointeur bougé";
    EXPECT_EQ(HintPanel::shared().owner(), &indice2->anchor());
}

TEST_F(Bulles, UneVueNeCachePasLaBulleDUneAutre)
{
    QTest::mouseMove(deux, deux->rect().center());
    ASSERT_TRUE(attendre([&] { return indice2->hovering(); }));
    horloge.advance(0.4);
    ASSERT_EQ(HintPanel::shared().owner(), &indice2->anchor());
    // Above the button (top edge).
    const QRect bouton(deux->mapToGlobal(QPoint()), deux->size());
    EXPECT_LE(HintPanel::shared().window()->geometry().bottom(), bouton.top() - 8);

    HintPanel::shared().hide(&indice1->anchor());
    EXPECT_TRUE(HintPanel::shared().isShown());
    un->hide();  // another view leaving the screen
    EXPECT_TRUE(HintPanel::shared().isShown());
    deux->hide();
    EXPECT_FALSE(HintPanel::shared().isShown());
}

TEST_F(Bulles, FonduSaufPourLeMemeClient)
{
    int proprietaireA = 0, proprietaireB = 0;
    const QRect pres(400, 400, 40, 20);
    HintPanel::shared().show(new HintBubble("A", "a"), pres, true, &proprietaireA, &fenetre);
    EXPECT_DOUBLE_EQ(HintPanel::shared().window()->windowOpacity(), 0);
    horloge.advance(0.12);
    EXPECT_DOUBLE_EQ(HintPanel::shared().window()->windowOpacity(), 1);
    HintPanel::shared().show(new HintBubble("A", "encore"), pres, true, &proprietaireA, &fenetre);
    EXPECT_GT(HintPanel::shared().window()->windowOpacity(), 0.99);
    HintPanel::shared().show(new HintBubble("B", "b"), pres, true, &proprietaireB, &fenetre);
    EXPECT_LT(HintPanel::shared().window()->windowOpacity(), 0.5);

    Appearance::shared().setReduceMotion(true);
    HintPanel::shared().show(new HintBubble("A", "a"), pres, true, &proprietaireA, &fenetre);
    EXPECT_DOUBLE_EQ(HintPanel::shared().window()->windowOpacity(), 1);
    Appearance::shared().setReduceMotion(false);
}

TEST_F(Bulles, BarreDOngletsLargeurDeLaBulle)
{
    for (int largeur : {200, 300}) {
        PillTabBar barre({{"eye", "Voir", "Afficher"}, {"eye.slash", "Cacher", "Masquer"}}, 0, true);
        barre.setWindowFlag(Qt::Window);
        barre.setGeometry(300, 600, largeur, 32);
        barre.show();
        ASSERT_TRUE(exposee(&barre));
        QTest::mouseMove(&barre, barre.tabRect(0).center().toPoint());  // the selected tab shows its hint too
        ASSERT_TRUE(attendre([&] { return barre.hovered().has_value(); }));
        horloge.advance(0.4);
        ASSERT_TRUE(HintPanel::shared().isShown());
        EXPECT_EQ(HintPanel::shared().window()->width(), std::min(largeur, 240));
        barre.hide();
        EXPECT_FALSE(HintPanel::shared().isShown());
    }
    PillTabBar sansDetails({{"eye", "Voir", {}}}, 0, false);
    sansDetails.setWindowFlag(Qt::Window);
    sansDetails.setGeometry(300, 600, 200, 32);
    sansDetails.show();
    ASSERT_TRUE(exposee(&sansDetails));
    QTest::mouseMove(&sansDetails, sansDetails.tabRect(0).center().toPoint());
    ASSERT_TRUE(attendre([&] { return sansDetails.hovered().has_value(); }));
    horloge.advance(0.4);
    EXPECT_TRUE(sansDetails.hintShown());
    EXPECT_FALSE(HintPanel::shared().isShown());
}

namespace {

// A window of this client owning the compositing manager's selection, as a
// compositor does, until destroyed.
class FauxCompositeur {
public:
    FauxCompositeur()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connexion_ = x11->connection();
        const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(connexion_)).data;
        fenetre_ = xcb_generate_id(connexion_);
        xcb_create_window(connexion_, XCB_COPY_FROM_PARENT, fenetre_, ecran->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray nom = "_NET_WM_CM_S0";
        auto* atome = xcb_intern_atom_reply(connexion_, xcb_intern_atom(connexion_, 0, nom.size(), nom.constData()),
                                            nullptr);
        xcb_set_selection_owner(connexion_, fenetre_, atome->atom, XCB_CURRENT_TIME);
        std::free(atome);
        xcb_flush(connexion_);
    }
    ~FauxCompositeur()
    {
        xcb_destroy_window(connexion_, fenetre_);
        xcb_flush(connexion_);
    }

private:
    xcb_connection_t* connexion_;
    xcb_window_t fenetre_;
};

}  // namespace

// On this desktop (openbox, no compositor) the panel is opaque and shaped to
// the bubble: its corners show the window beneath, not black.
TEST_F(Bulles, SansCompositeurLesCoinsMontrentLaFenetre)
{
    ASSERT_FALSE(HintPanel::shared().translucent());
    EXPECT_FALSE(desktopComposites());
    {
        FauxCompositeur compositeur;
        EXPECT_TRUE(desktopComposites());
    }
    EXPECT_FALSE(desktopComposites());

    const QPoint origine = fenetre.mapToGlobal(QPoint());
    int proprietaire = 0;
    HintPanel::shared().show(new HintBubble("A", "a"), QRect(origine + QPoint(230, 100), QSize(40, 10)), false,
                             &proprietaire, &fenetre);
    QWidget* panneau = HintPanel::shared().window();
    ASSERT_TRUE(exposee(panneau));
    const QRect cadre = panneau->geometry();
    ASSERT_TRUE(QRect(origine, fenetre.size()).contains(cadre));
    auto ecran = [&] { return QGuiApplication::primaryScreen()->grabWindow(0, cadre.x(), cadre.y(), cadre.width(), cadre.height()).toImage(); };
    const QColor surface = Color::surface().resolve();
    ASSERT_TRUE(attendre([&] { return ecran().pixelColor(cadre.width() - 6, cadre.height() / 2) == surface; }));
    const QImage dessous = fenetre.grab().toImage();
    for (QPoint coin : {QPoint(1, 1), QPoint(cadre.width() - 2, cadre.height() - 2)}) {
        const QColor attendu = dessous.pixelColor(coin + cadre.topLeft() - origine);
        EXPECT_EQ(ecran().pixelColor(coin), attendu) << coin.x();
        EXPECT_NE(ecran().pixelColor(coin), QColor(Qt::black));
    }
    HintPanel::shared().hide(&proprietaire);
}
