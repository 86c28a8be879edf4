#include "SoclevaUI/hints/HintBubble.h"
#include "SoclevaUI/hints/HintPanel.h"
#include "SoclevaUI/theme/Appearance.h"

#include "design-tokens/Tokens.h"

#include <QImage>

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

namespace {

QImage dessiner(QWidget& w)
{
    w.resize(w.sizeHint());
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image);
    return image;
}

bool proche(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

// The bubble on the preset neutrals: surface #FFFFFF / #161B28, a 1-point
// inner border in the accent, its texts 12 points from the sides and 9 from
// the top; the shortcut on an accent-wash capsule.
TEST(Bulle, BordureFondEtMarges)
{
    Tokens::brand() = Tokens::BrandPalette::lavande();
    Tokens::neutres() = Tokens::Neutres::velmora();
    for (bool sombre : {false, true}) {
        SCOPED_TRACE(sombre);
        socleva::Appearance::shared().setDark(sombre);
        socleva::HintBubble bulle(QStringLiteral("Pinceau"), QStringLiteral("Peindre à main levée."),
                                  QStringLiteral("B"));
        const QImage i = dessiner(bulle);
        const QColor surface = sombre ? QColor(0x16, 0x1B, 0x28) : QColor(0xFF, 0xFF, 0xFF);
        EXPECT_TRUE(proche(i.pixelColor(120, 0), QColor(0xAB, 0x9F, 0xF2)));
        EXPECT_TRUE(proche(i.pixelColor(120, i.height() - 1), QColor(0xAB, 0x9F, 0xF2)));
        EXPECT_TRUE(proche(i.pixelColor(0, i.height() / 2), QColor(0xAB, 0x9F, 0xF2)));
        EXPECT_TRUE(proche(i.pixelColor(120, 2), surface));
        // Nothing but the surface within the padding; the title starts right after it.
        auto texteDans = [&](QRect zone) {
            for (int y = zone.top(); y <= zone.bottom(); ++y)
                for (int x = zone.left(); x <= zone.right(); ++x)
                    if (!proche(i.pixelColor(x, y), surface, 24))
                        return true;
            return false;
        };
        EXPECT_FALSE(texteDans(QRect(2, 16, 10, i.height() - 32)));
        EXPECT_FALSE(texteDans(QRect(16, 2, 150, 7)));
        EXPECT_TRUE(texteDans(QRect(12, 9, 4, 16)));
        const QRectF raccourci = bulle.shortcutRect();
        EXPECT_TRUE(proche(i.pixelColor(QPointF(raccourci.left() + 3, raccourci.center().y()).toPoint()),
                           sombre ? QColor(0x40, 0x40, 0x61) : QColor(0xE2, 0xDF, 0xFE)));  // accent at 0.28 in dark
    }
    socleva::Appearance::shared().setDark(false);
    Tokens::neutres().reset();
}

// A title too long for the line is cut with an ellipsis and the shortcut's
// capsule stays whole inside the padding.
TEST(Bulle, LongTitreAvecPointsDeSuspension)
{
    const QString titre(QStringLiteral("Un titre beaucoup trop long pour tenir sur la ligne de la bulle"));
    socleva::HintBubble bulle(titre, QStringLiteral("Détail."), QStringLiteral("⇧⌘B"));
    EXPECT_TRUE(bulle.shownTitle().endsWith(QChar(0x2026)));
    EXPECT_LT(bulle.shownTitle().size(), titre.size());
    const QRectF raccourci = bulle.shortcutRect();
    EXPECT_LE(raccourci.right(), 240 - 12 + 0.01);
    EXPECT_GT(raccourci.width(), 12);
    socleva::HintBubble courte(QStringLiteral("Pinceau"), QStringLiteral("Détail."), QStringLiteral("B"));
    EXPECT_EQ(courte.shownTitle(), QStringLiteral("Pinceau"));
    EXPECT_TRUE(socleva::HintBubble(QStringLiteral("A"), QStringLiteral("B")).shortcutRect().isEmpty());
}
