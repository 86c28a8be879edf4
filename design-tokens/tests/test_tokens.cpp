/*
 * Checks the colour roles, the RGB conversions and the palettes' equality and hashing against
 * literal values. The roles are computed from two mutable globals, the palette in force and the
 * optional neutral override, so the tests that read or set these go through a fixture whose
 * teardown puts them back. One table of role functions serves two tests: one compares it with
 * expected colours, the other with a snapshot taken before a change of palette. Both rely on the
 * order of its rows.
 */
#include "design-tokens/Tokens.h"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

using namespace Tokens;

namespace {

// Restores the two launch-time statics after each test.
class TokensTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        brand() = BrandPalette::lavande();
        neutres().reset();
    }
};

// RGB's constructor from an integer is explicit, so the brace lists below could not take a bare
// number; this gives them a colour, opaque unless told otherwise.
RGB hex(std::uint32_t v, double a = 1) { return RGB(v, a); }

// Holds the function rather than a colour, so that each call computes the role from the globals as
// they stand then.
struct Role {
    const char* nom;
    ThemedColor (*lire)();
};

// The order matters: `attendu` is matched to it by index, and the nine roles that the override
// replaces come before the three that follow the palette even under it. The loops stop at 12, so a
// row added here needs their bounds and the expected tables extended too.
const Role roles[] = {
    {"canvas", Color::canvas},           {"panel", Color::panel},
    {"surface", Color::surface},         {"textPrimary", Color::textPrimary},
    {"textSecondary", Color::textSecondary}, {"separator", Color::separator},
    {"ctaFill", Color::ctaFill},         {"ctaText", Color::ctaText},
    {"glow", Color::glow},               {"accent", Color::accent},
    {"accentWash", Color::accentWash},   {"deep", Color::deep},
};

}  // namespace

// Every role, light and dark, for two palettes with and without the override.
TEST_F(TokensTest, TableDesRoles)
{
    // ThemedColor has no default constructor, so a case listing fewer than twelve colours does not
    // compile.
    struct Cas {
        const BrandPalette* palette;
        bool surcharge;
        ThemedColor attendu[12];
    };
    // Equality compares all four numbers: this black at alpha 0 differs from 0xE2DFFE at alpha 0,
    // the dark glow expected of Lavande without the override.
    const RGB transparent(0, 0, 0, 0);
    // Lavande's dark canvas is its deep colour, 0x3C315B, the fallback for an absent darkCanvas;
    // Sauge expects 0x1C1C1C, not its deep 0x233A2E.
    const Cas cas[] = {
        {&BrandPalette::lavande(), false,
         {{hex(0xFDFCFE), hex(0x3C315B)}, {hex(0xF4F2F4), hex(0x302749)},
          {hex(0xFDFCFE), hex(0x483D65)}, {hex(0x1C1C1C), hex(0xFDFCFE)},
          {hex(0x86848D), hex(0xE2DFFE, 0.72)}, {hex(0xE9E8EA), hex(0xFDFCFE, 0.12)},
          {hex(0x3C315B), hex(0xFDFCFE)}, {hex(0xFDFCFE), hex(0x3C315B)},
          {hex(0xE2DFFE), hex(0xE2DFFE, 0)}, ThemedColor(hex(0xAB9FF2)),
          {hex(0xE2DFFE), hex(0xAB9FF2, 0.28)}, ThemedColor(hex(0x3C315B))}},
        {&BrandPalette::sauge(), false,
         {{hex(0xFDFCFE), hex(0x1C1C1C)}, {hex(0xF4F2F4), hex(0x262626)},
          {hex(0xFDFCFE), hex(0x313131)}, {hex(0x1C1C1C), hex(0xFDFCFE)},
          {hex(0x86848D), hex(0xFDFCFE, 0.6)}, {hex(0xE9E8EA), hex(0xFDFCFE, 0.12)},
          {hex(0x233A2E), hex(0xFDFCFE)}, {hex(0xFDFCFE), hex(0x233A2E)},
          {hex(0xE2F0E4), hex(0xE2F0E4, 0)}, ThemedColor(hex(0x8DBF98)),
          {hex(0xE2F0E4), hex(0x8DBF98, 0.28)}, ThemedColor(hex(0x233A2E))}},
        {&BrandPalette::lavande(), true,
         {{hex(0xFAFBFA), hex(0x0D111C)}, {hex(0xFFFFFF), hex(0x161B28)},
          {hex(0xFFFFFF), hex(0x161B28)}, {hex(0x18191B), hex(0xEEF0F6)},
          {hex(0x5C5D61), hex(0xA3A9BA)}, {hex(0xEEF0EE), hex(0x252B3A)},
          {hex(0x18191B), hex(0xEEF0F6)}, {hex(0xFFFFFF), hex(0x12141C)},
          ThemedColor(transparent), ThemedColor(hex(0xAB9FF2)),
          {hex(0xE2DFFE), hex(0xAB9FF2, 0.28)}, ThemedColor(hex(0x3C315B))}},
        {&BrandPalette::sauge(), true,
         {{hex(0xFAFBFA), hex(0x0D111C)}, {hex(0xFFFFFF), hex(0x161B28)},
          {hex(0xFFFFFF), hex(0x161B28)}, {hex(0x18191B), hex(0xEEF0F6)},
          {hex(0x5C5D61), hex(0xA3A9BA)}, {hex(0xEEF0EE), hex(0x252B3A)},
          {hex(0x18191B), hex(0xEEF0F6)}, {hex(0xFFFFFF), hex(0x12141C)},
          ThemedColor(transparent), ThemedColor(hex(0x8DBF98)),
          {hex(0xE2F0E4), hex(0x8DBF98, 0.28)}, ThemedColor(hex(0x233A2E))}},
    };
    for (const auto& c : cas) {
        brand() = *c.palette;
        // Both branches set the override, so a case does not depend on the one before it.
        if (c.surcharge)
            neutres() = Neutres::velmora();
        else
            neutres().reset();
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(c.palette->name + (c.surcharge ? " + neutres " : " ") + roles[i].nom);
            const ThemedColor lu = roles[i].lire();
            EXPECT_EQ(lu.light, c.attendu[i].light);
            EXPECT_EQ(lu.dark, c.attendu[i].dark);
        }
    }
}

TEST_F(TokensTest, LesRolesSuiventChaqueLecture)
{
    EXPECT_EQ(Color::accent().light, hex(0xAB9FF2));
    brand() = BrandPalette::corail();
    EXPECT_EQ(Color::accent().light, hex(0xF4917B));
    EXPECT_EQ(Color::canvas().dark, hex(0x4A2530));

    // With the override, the palette moves only accent, accentWash and deep.
    neutres() = Neutres::velmora();
    // Values copied under Corail, which the change to Or cannot alter.
    ThemedColor avant[12] = {roles[0].lire(), roles[1].lire(), roles[2].lire(), roles[3].lire(),
                             roles[4].lire(), roles[5].lire(), roles[6].lire(), roles[7].lire(),
                             roles[8].lire(), roles[9].lire(), roles[10].lire(), roles[11].lire()};
    brand() = BrandPalette::or_();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(roles[i].nom);
        // Checks both ways: indices 0 to 8 must stay equal, and 9 to 11 must differ.
        EXPECT_EQ(roles[i].lire() == avant[i], i < 9);
    }
}

TEST_F(TokensTest, RolesFixes)
{
    // Set so that the test shows these roles keep their colours under the override.
    neutres() = Neutres::velmora();
    EXPECT_EQ(Color::creamCard(), ThemedColor(hex(0xFFFFC4)));
    EXPECT_EQ(Color::blushCard(), ThemedColor(hex(0xFFDADC)));
    EXPECT_EQ(Color::success(), ThemedColor(hex(0x2EC08B)));
    EXPECT_EQ(Color::attention(), ThemedColor(hex(0x4A87F2), hex(0x8DB4F7)));
    EXPECT_EQ(Color::danger(), ThemedColor(hex(0xE5484D), hex(0xFF6369)));
}

TEST(RGB, HexadecimalEtAlpha)
{
    EXPECT_EQ(RGB(0xAB123456u), RGB(0x00123456u));
    const RGB c(0x123456u, 0.5);
    EXPECT_DOUBLE_EQ(c.r, 0x12 / 255.0);
    EXPECT_DOUBLE_EQ(c.a, 0.5);

    for (const auto& p : {BrandPalette::lavande(), BrandPalette::or_(), BrandPalette::corail(),
                          BrandPalette::sauge()}) {
        for (const RGB& k : {p.deep, p.whisper, p.accent, p.darkPanel, p.darkSurface}) {
            // A byte divided by 255 and multiplied back may land just under the whole number,
            // where truncation would lose one; palette colours must come back unchanged. The alpha
            // stays exactly 0.3, off the 8-bit grid.
            const RGB q = k.withAlpha(0.3);
            EXPECT_EQ(q, RGB(k.r, k.g, k.b, 0.3)) << p.name;
        }
    }
    // 0.5 × 255 is 127.5, cut to 127 where rounding would give 128.
    EXPECT_EQ(RGB(0.5, 0.5, 0.5, 1).withAlpha(1), RGB(127 / 255.0, 127 / 255.0, 127 / 255.0, 1));
}

TEST(Palettes, EgaliteEtHachage)
{
    BrandPalette avec = BrandPalette::lavande();
    // The same colour as the fallback, but a present optional never equals an absent one.
    avec.darkCanvas = avec.deep;
    EXPECT_NE(avec, BrandPalette::lavande());
    EXPECT_EQ(BrandPalette::lavande(), BrandPalette::lavande());

    std::unordered_set<BrandPalette> ensemble{BrandPalette::lavande(), avec, BrandPalette::lavande()};
    // Lavande inserted twice counts once, which needs equal palettes to hash alike.
    EXPECT_EQ(ensemble.size(), 2u);
    std::unordered_set<Neutres> n{Neutres::velmora(), Neutres::velmora()};
    EXPECT_EQ(n.size(), 1u);
}

TEST_F(TokensTest, ValeursInitiales)
{
    EXPECT_EQ(brand().name, "Lavande");
    EXPECT_FALSE(neutres().has_value());
    EXPECT_EQ(Neutres::velmora().glow, ThemedColor(RGB(0, 0, 0, 0)));
}
