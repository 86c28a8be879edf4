// A tool button's hover hint on a real X desktop: real pointer events, the
// delay on a manual clock.
#include "InterfaceTest.h"

#include "SoclevaUI/hints/HintBubble.h"
#include "SoclevaUI/hints/HintPanel.h"
#include "SoclevaUI/temps/Clock.h"
#include "Pravik/PravikToile/vues/BoutonOutil.h"

#include <QHBoxLayout>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace pravik;

TEST(BulleOutil, NomAideEtLettreDeLOutil)
{
    socleva::BundledFonts::registerFonts();
    socleva::ManualClock horloge;
    socleva::Clock::install(&horloge);
    QWidget fenetre;
    fenetre.setGeometry(300, 300, 200, 80);
    auto* bouton = new pravik::BoutonOutil(Outil::numero, false, 36, 34);
    (new QHBoxLayout(&fenetre))->addWidget(bouton);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre, 60000));
    QTest::mouseMove(&fenetre, QPoint(2, 2));
    QTest::mouseMove(bouton, bouton->rect().center());

    auto& panneau = socleva::HintPanel::shared();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        horloge.advance(0.05);
        return panneau.isShown();
    }, 60000));
    const auto* bulle = panneau.window()->findChild<socleva::HintBubble*>();
    ASSERT_NE(bulle, nullptr);
    EXPECT_EQ(bulle->shownTitle(), QString::fromUtf8("Numéro d'étape"));
    // The same picture as a bubble made with the tool's help sentence and "N".
    socleva::HintBubble attendue(QString::fromUtf8("Numéro d'étape"),
                                 QString::fromUtf8("Poser des numéros 1, 2, 3\u2026 pour montrer des étapes."),
                                 QStringLiteral("N"));
    attendue.resize(bulle->size());
    EXPECT_EQ(bulle->shortcutRect(), attendue.shortcutRect());
    EXPECT_EQ(const_cast<socleva::HintBubble*>(bulle)->grab().toImage(), attendue.grab().toImage());
    // Below the button.
    EXPECT_GE(panneau.window()->geometry().top(), bouton->mapToGlobal(QPoint(0, bouton->height())).y());
    panneau.hide(panneau.owner());
    socleva::Clock::install(nullptr);
}

// A bubble shown over the next button lets a click through to it: the click
// arrives while the bubble is still on the screen (the program handles no
// event until the pointer has moved and clicked).
TEST(BulleOutil, UnClicTraverseLaBulle)
{
    socleva::BundledFonts::registerFonts();
    socleva::ManualClock horloge;
    socleva::Clock::install(&horloge);
    QWidget fenetre;
    fenetre.setGeometry(300, 300, 80, 120);
    auto* haut = new pravik::BoutonOutil(Outil::pinceau, false, 36, 34);
    auto* bas = new pravik::BoutonOutil(Outil::gomme, false, 36, 34);
    auto* pile = new QVBoxLayout(&fenetre);
    pile->setSpacing(2);
    pile->addWidget(haut);
    pile->addWidget(bas);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre, 60000));
    QTest::mouseMove(&fenetre, QPoint(2, 2));
    QTest::mouseMove(haut, haut->rect().center());
    auto& panneau = socleva::HintPanel::shared();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        horloge.advance(0.05);
        return panneau.isShown();
    }, 60000));
    QCoreApplication::processEvents();
    // A point of the lower button under the bubble.
    const QRect bulle = panneau.window()->geometry();
    const QRect cible(bas->mapToGlobal(QPoint(0, 0)), bas->size());
    const QRect dessous = bulle.intersected(cible);
    ASSERT_FALSE(dessous.isEmpty());

    QSignalSpy clics(bas, &QAbstractButton::clicked);
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(dessous.center().x()),
                                              QString::number(dessous.center().y()), QStringLiteral("click"),
                                              QStringLiteral("1")});
    ASSERT_TRUE(xdotool.waitForFinished(30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clics.count() == 1; }, 30000));
    panneau.hide(panneau.owner());
    socleva::Clock::install(nullptr);
}
