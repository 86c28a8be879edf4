#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/GhostPill.h"

#include <gtest/gtest.h>

using namespace socleva;

namespace {

class Couleurs : public ::testing::Test {
protected:
    void TearDown() override
    {
        Tokens::brand() = Tokens::BrandPalette::lavande();
        Tokens::neutres().reset();
        Appearance::shared().setDark(false);
    }
};

}  // namespace

TEST_F(Couleurs, SuiventLApparence)
{
    Tokens::neutres() = Tokens::Neutres::velmora();
    const Color panneau = Color::panel();
    Appearance::shared().setDark(true);
    EXPECT_EQ(panneau.resolve(), QColor(0x16, 0x1B, 0x28));
    Appearance::shared().setDark(false);
    EXPECT_EQ(panneau.resolve(), QColor(0xFF, 0xFF, 0xFF));

    // A warning's red reads on the panel in either appearance (3:1 at
    // least, as for controls and large text).
    for (bool sombre : {false, true})
        EXPECT_GE(Color::contrastRatio(Color::danger().resolve(sombre), Color::panel().resolve(sombre)), 3) << sombre;
    for (const Color& fixe : {Color::cloud(), Color::onPastel()})
        EXPECT_EQ(fixe.resolve(true), fixe.resolve(false));
    EXPECT_EQ(Color::onPastel().resolve(), QColor(0x1C, 0x1C, 0x1C));
}

// A colour read again after a change of palette shows the new palette; one
// kept from before keeps its pair.
TEST_F(Couleurs, RelusAChaqueLecture)
{
    const Color avant = Color::brandAccent();
    Tokens::brand() = Tokens::BrandPalette::corail();
    EXPECT_EQ(Color::brandAccent().resolve(), QColor(0xF4, 0x91, 0x7B));
    EXPECT_EQ(avant.resolve(), QColor(0xAB, 0x9F, 0xF2));
}

TEST_F(Couleurs, PiluleFantome)
{
    for (bool sombre : {false, true}) {
        SCOPED_TRACE(sombre ? "sombre" : "clair");
        Tokens::neutres().reset();
        EXPECT_EQ(pillGhostFill().resolve(sombre).alpha(), 0);
        EXPECT_EQ(pillGhostBorder().resolve(sombre), QColor(0xAB, 0x9F, 0xF2));

        Tokens::neutres() = Tokens::Neutres::velmora();
        EXPECT_EQ(pillGhostFill().resolve(sombre), Color::surface().resolve(sombre));
        QColor bord = Color::ink().resolve(sombre);
        bord.setAlphaF(0.12f);
        EXPECT_EQ(pillGhostBorder().resolve(sombre), bord);
    }
}
