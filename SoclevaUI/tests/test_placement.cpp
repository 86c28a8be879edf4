#include "hints/HintBubble.h"
#include "hints/HintPanel.h"

#include <gtest/gtest.h>

using socleva::HintPanel;

// Screen coordinates with y upwards, as the placement reasons.
TEST(PlacementDesBulles, ExemplesDeReference)
{
    const QRectF ecran(0, 0, 1440, 900);
    struct Cas {
        QSizeF taille;
        QRectF pres;
        bool dessous;
        QRectF attendu;
    } cas[] = {
        // Below would be −48 (< 8): above instead, 8 over the anchor; x clamped to 8.
        {{240, 60}, {100, 20, 40, 20}, true, {8, 48, 240, 60}},
        // Above would end at 938 (> 892): below instead.
        {{240, 60}, {100, 850, 40, 20}, false, {0 + 8, 782, 240, 60}},
        // Room on both sides: the preferred one, centred on the anchor.
        {{240, 60}, {600, 400, 40, 20}, true, {500, 332, 240, 60}},
        {{240, 60}, {600, 400, 40, 20}, false, {500, 428, 240, 60}},
        // Wider than the screen: the right bound wins.
        {{1500, 60}, {600, 400, 40, 20}, true, {1440 - 1500 - 8, 332, 1500, 60}},
        // Near the right edge: kept 8 inside.
        {{240, 60}, {1420, 400, 20, 20}, true, {1440 - 240 - 8, 332, 240, 60}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.pres.y());
        EXPECT_EQ(HintPanel::frame(c.taille, c.pres, c.dessous, ecran), c.attendu);
    }
}

TEST(PlacementDesBulles, ArrondiAuPointLePlusProche)
{
    const QRectF ecran(-2000, -2000, 4000, 4000);
    // Centre at 10.5 + 20 / 2 − 20 / 2 = 10.5 → 11; −10.5 → −11.
    EXPECT_EQ(HintPanel::frame({20, 10}, {10.5, 0, 20, 10}, true, ecran).x(), 11);
    EXPECT_EQ(HintPanel::frame({20, 10}, {-10.5, 0, 20, 10}, true, ecran).x(), -11);
}

TEST(Bulle, LargeurFixeHauteurSelonLeDetail)
{
    socleva::HintBubble courte(QStringLiteral("Pinceau"), QStringLiteral("Peindre."));
    socleva::HintBubble longue(QStringLiteral("Pinceau"),
                               QStringLiteral("Peindre à main levée avec la pression du stylet, lisser le trait, "
                                              "changer la taille avec les crochets et l’opacité avec les chiffres."),
                               QStringLiteral("B"));
    EXPECT_EQ(courte.sizeHint().width(), 240);
    EXPECT_EQ(longue.sizeHint().width(), 240);
    EXPECT_GT(longue.sizeHint().height(), courte.sizeHint().height() + 20);
    socleva::HintBubble etroite(QStringLiteral("Pinceau"), QStringLiteral("Peindre."), std::nullopt, 200);
    EXPECT_EQ(etroite.sizeHint().width(), 200);
}
