/*
 * Pins the style's colours to literal values in both modes, and checks that its fonts resolve to
 * the bundled families. The colours need no setup, but the font test has to register the files
 * before it asks for a face. The last test compares addresses to tell which calls share a cache.
 */
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/FontCache.h"
#include "SoclevaUI/theme/Type.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using socleva::Color;

// Each colour of the style, light and dark, as the style defines it.
TEST(Velmora, CouleursClairEtSombre)
{
    const struct {
        const char* nom;
        Color couleur;
        QRgb clair, sombre;
    } cas[] = {
        {"encre", socleva::Velmora::encre(), 0x18191B, 0xEEF0F6},
        {"ardoise", socleva::Velmora::ardoise(), 0x5C5D61, 0xA3A9BA},
        {"nuage", socleva::Velmora::nuage(), 0xEEF0EE, 0x1D2333},
        {"neige", socleva::Velmora::neige(), 0xFAFBFA, 0x0D111C},
        {"papier", socleva::Velmora::papier(), 0xFFFFFF, 0x161B28},
        {"filet", socleva::Velmora::filet(), 0xEEF0EE, 0x252B3A},
        {"action", socleva::Velmora::action(), 0x18191B, 0xEEF0F6},
        {"surAction", socleva::Velmora::surAction(), 0xFFFFFF, 0x12141C},
    };
    for (const auto& c : cas) {
        // QColor built from a QRgb ignores its alpha byte and is opaque, so plain 0xRRGGBB values
        // can be compared.
        EXPECT_EQ(c.couleur.resolve(false), QColor(c.clair)) << c.nom;
        EXPECT_EQ(c.couleur.resolve(true), QColor(c.sombre)) << c.nom;
    }

    const Color c = socleva::Velmora::couleur(0xFF0000, 0x0000FF);
    EXPECT_EQ(c.resolve(false), QColor(255, 0, 0));
    EXPECT_EQ(c.resolve(true), QColor(0, 0, 255));
}

TEST(Velmora, PolicesInscrites)
{
    socleva::VelmoraPolices::inscrire();
    // QFontInfo reports the face actually matched, not the one requested, so a silent fallback to
    // another family fails here.
    EXPECT_EQ(QFontInfo(socleva::Font::sansVelmora(15, 500)).family(), "Instrument Sans");
    EXPECT_EQ(QFontInfo(socleva::Font::serifVelmora(30)).family(), "Instrument Serif");
    EXPECT_EQ(QFontInfo(socleva::Font::sansVelmora(15, 600)).weight(), 600);
}

TEST(Velmora, CacheDistinctDInter)
{
    const QFont& sans = socleva::instrumentSansFont(14, 400);
    const QFont& inter = socleva::interFont(14, 400);
    EXPECT_NE(&sans, &inter);
    // The same address, not just an equal font: sansVelmora() forwards to instrumentSansFont().
    EXPECT_EQ(&sans, &socleva::Font::sansVelmora(14, 400));
    EXPECT_NE(sans.family(), inter.family());
}
