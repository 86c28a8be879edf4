#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/FontCache.h"
#include "SoclevaUI/theme/Type.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using socleva::Color;

TEST(Velmora, CouleursClairEtSombre)
{
    EXPECT_EQ(socleva::Velmora::encre().resolve(true), QColor(0xEE, 0xF0, 0xF6));
    EXPECT_EQ(socleva::Velmora::surAction().resolve(true), QColor(0x12, 0x14, 0x1C));
    EXPECT_EQ(socleva::Velmora::encre().resolve(false), QColor(0x18, 0x19, 0x1B));
    EXPECT_EQ(socleva::Velmora::surAction().resolve(false), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(socleva::Velmora::encre(), socleva::Velmora::action());
    EXPECT_EQ(socleva::Velmora::nuage().pair().light, socleva::Velmora::filet().pair().light);
    EXPECT_NE(socleva::Velmora::nuage(), socleva::Velmora::filet());

    const Color c = socleva::Velmora::couleur(0xFF0000, 0x0000FF);
    EXPECT_EQ(c.resolve(false), QColor(255, 0, 0));
    EXPECT_EQ(c.resolve(true), QColor(0, 0, 255));
}

TEST(Velmora, PolicesInscrites)
{
    socleva::VelmoraPolices::inscrire();
    EXPECT_EQ(QFontInfo(socleva::Font::sansVelmora(15, 500)).family(), "Instrument Sans");
    EXPECT_EQ(QFontInfo(socleva::Font::serifVelmora(30)).family(), "Instrument Serif");
    EXPECT_EQ(QFontInfo(socleva::Font::sansVelmora(15, 600)).weight(), 600);
}

TEST(Velmora, CacheDistinctDInter)
{
    const QFont& sans = socleva::instrumentSansFont(14, 400);
    const QFont& inter = socleva::interFont(14, 400);
    EXPECT_NE(&sans, &inter);
    EXPECT_EQ(&sans, &socleva::Font::sansVelmora(14, 400));
    EXPECT_NE(sans.family(), inter.family());
}
