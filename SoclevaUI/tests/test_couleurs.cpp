/*
 * Checks the light and dark values that named colours resolve to under process-wide theme state:
 * the brand palette, the neutral roles and the current appearance. Each test sets the state it
 * needs and then compares exact values. A colour takes its light and dark pair when its accessor
 * is called, while the choice between the two waits for resolve(), so palettes must be set before
 * a colour is read.
 */
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/GhostPill.h"

#include <gtest/gtest.h>

using namespace socleva;

namespace {

// The theme state outlives each test, so the teardown puts back the lavender palette, derived
// neutrals and light appearance even after a failed expectation.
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
    // Set before panel() is read, because the colour keeps the pair it was built with. The
    // appearance changes afterwards, and the same object must follow it from 161B28 to white.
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
    // Passing the appearance to resolve() compares both values without touching the shared
    // setting.
    for (const Color& fixe : {Color::cloud(), Color::onPastel()})
        EXPECT_EQ(fixe.resolve(true), fixe.resolve(false));
    EXPECT_EQ(Color::onPastel().resolve(), QColor(0x1C, 0x1C, 0x1C));
}

// Each named colour, light and dark, with the neutral roles of the sky style
// (as both programs set them at launch) and without them (derived from the
// lavender palette).
TEST_F(Couleurs, ChaqueCouleurNommeeClairEtSombre)
{
    // An expected value, opaque unless an alpha is given: {0xFAFBFA} has alpha 1, {0, 0} is fully
    // transparent black.
    struct Teinte {
        QRgb rgb;
        double alpha = 1;
    };
    const struct {
        const char* nom;
        Color (*lire)();
        Teinte velmora[2];  // light, dark
        Teinte derivee[2];
    } cas[] = {
        {"canvas", Color::canvas, {{0xFAFBFA}, {0x0D111C}}, {{0xFDFCFE}, {0x3C315B}}},
        {"panel", Color::panel, {{0xFFFFFF}, {0x161B28}}, {{0xF4F2F4}, {0x302749}}},
        {"surface", Color::surface, {{0xFFFFFF}, {0x161B28}}, {{0xFDFCFE}, {0x483D65}}},
        {"ink", Color::ink, {{0x18191B}, {0xEEF0F6}}, {{0x1C1C1C}, {0xFDFCFE}}},
        {"inkMuted", Color::inkMuted, {{0x5C5D61}, {0xA3A9BA}}, {{0x86848D}, {0xE2DFFE, 0.72}}},
        {"hairline", Color::hairline, {{0xEEF0EE}, {0x252B3A}}, {{0xE9E8EA}, {0xFDFCFE, 0.12}}},
        {"ctaFill", Color::ctaFill, {{0x18191B}, {0xEEF0F6}}, {{0x3C315B}, {0xFDFCFE}}},
        {"ctaText", Color::ctaText, {{0xFFFFFF}, {0x12141C}}, {{0xFDFCFE}, {0x3C315B}}},
        {"glow", Color::glow, {{0, 0}, {0, 0}}, {{0xE2DFFE}, {0xE2DFFE, 0}}},
        {"brandAccent", Color::brandAccent, {{0xAB9FF2}, {0xAB9FF2}}, {{0xAB9FF2}, {0xAB9FF2}}},
        {"accentWash", Color::accentWash, {{0xE2DFFE}, {0xAB9FF2, 0.28}}, {{0xE2DFFE}, {0xAB9FF2, 0.28}}},
        {"deep", Color::deep, {{0x3C315B}, {0x3C315B}}, {{0x3C315B}, {0x3C315B}}},
    };
    // QColor built from a QRgb ignores its alpha byte, so alpha is set separately. Equality also
    // covers the hue of invisible colours: E2DFFE at alpha 0 differs from transparent black.
    const auto couleur = [](Teinte t) {
        QColor c(t.rgb);
        c.setAlphaF(float(t.alpha));
        return c;
    };
    for (const bool velmora : {true, false}) {
        if (velmora)
            Tokens::neutres() = Tokens::Neutres::velmora();
        else
            Tokens::neutres().reset();
        // The table holds accessors rather than colours, so each pass reads them under the
        // neutrals just set.
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.nom) + (velmora ? " (Velmora)" : " (dérivée)"));
            const Teinte* attendu = velmora ? c.velmora : c.derivee;
            EXPECT_EQ(c.lire().resolve(false), couleur(attendu[0]));
            EXPECT_EQ(c.lire().resolve(true), couleur(attendu[1]));
        }
    }
}

// A colour read again after a change of palette shows the new palette; one
// kept from before keeps its pair.
TEST_F(Couleurs, RelusAChaqueLecture)
{
    // Taken under lavender, which the fixture guarantees, so it must still give AB9FF2 once the
    // palette is coral.
    const Color avant = Color::brandAccent();
    Tokens::brand() = Tokens::BrandPalette::corail();
    EXPECT_EQ(Color::brandAccent().resolve(), QColor(0xF4, 0x91, 0x7B));
    EXPECT_EQ(avant.resolve(), QColor(0xAB, 0x9F, 0xF2));
}

TEST_F(Couleurs, PiluleFantome)
{
    for (bool sombre : {false, true}) {
        SCOPED_TRACE(sombre ? "sombre" : "clair");
        // Needed on the second pass too, since the first one ends with the Velmora neutrals in
        // place.
        Tokens::neutres().reset();
        EXPECT_EQ(pillGhostFill().resolve(sombre).alpha(), 0);
        EXPECT_EQ(pillGhostBorder().resolve(sombre), QColor(0xAB, 0x9F, 0xF2));

        Tokens::neutres() = Tokens::Neutres::velmora();
        EXPECT_EQ(pillGhostFill().resolve(sombre), Color::surface().resolve(sombre));
        // The expected border is the ink of the same appearance at 12% opacity.
        QColor bord = Color::ink().resolve(sombre);
        bord.setAlphaF(0.12f);
        EXPECT_EQ(pillGhostBorder().resolve(sombre), bord);
    }
}
