// A tool button's hover hint on a real X desktop: real pointer events, the
// delay on a manual clock.
#include "InterfaceTest.h"

#include "hints/HintBubble.h"
#include "hints/HintPanel.h"
#include "temps/Clock.h"
#include "vues/BoutonOutil.h"

#include <QHBoxLayout>
#include <QTest>

using namespace pravik;

TEST(BulleOutil, NomAideEtLettreDeLOutil)
{
    socleva::BundledFonts::registerFonts();
    socleva::ManualClock horloge;
    socleva::Clock::install(&horloge);
    QWidget fenetre;
    fenetre.setGeometry(300, 300, 200, 80);
    auto* bouton = new BoutonOutil(Outil::numero, false, 36, 34);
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
