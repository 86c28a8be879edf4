/*
 * Checks that the font factory leads to the intended faces. A QFont is only a request, and Qt
 * silently substitutes another face when it finds no match, so the tests resolve each font and
 * compare the family and style really obtained. They also check which strings count as symbols
 * alone.
 */
#include <gtest/gtest.h>

#include <QRawFont>

#include "engine/polices/Police.h"

using namespace moteur;

namespace {

struct Face {
    QString famille;
    QString style;
};

// The face that text drawn with this font really uses.
Face face(const QFont& f)
{
    // QRawFont gives the physical font Qt matched, whereas QFont::family() would only repeat the
    // name asked for.
    const QRawFont brute = QRawFont::fromFont(f);
    return {brute.familyName(), brute.styleName()};
}

}  // namespace

TEST(Police, FactoryPicksTheBundledFaces)
{
    struct Cas { Police police; bool gras, italique; const char* famille; const char* style; };
    // The plain weight depends on the family: Medium for Inter and Nunito, Regular for the others.
    const Cas cas[] = {
        {Police::systeme, false, false, "Inter", "Medium"},
        {Police::systeme, true, false, "Inter", "Bold"},
        {Police::systeme, false, true, "Inter", "Medium Italic"},
        {Police::systeme, true, true, "Inter", "Bold Italic"},
        {Police::arrondie, false, false, "Nunito", "Medium"},
        {Police::arrondie, true, true, "Nunito", "Bold Italic"},
        {Police::empattements, false, false, "Source Serif 4", "Regular"},
        {Police::empattements, true, false, "Source Serif 4", "Bold"},
        {Police::empattements, false, true, "Source Serif 4", "Italic"},
        {Police::manuscrite, false, false, "Caveat", "Regular"},
        {Police::manuscrite, true, false, "Caveat", "Bold"},
        {Police::manuscrite, false, true, "Caveat", "Regular"},  // no italic face: upright
        {Police::machine, false, false, "JetBrains Mono", "Regular"},
        {Police::machine, false, true, "JetBrains Mono", "Italic"},
        {Police::machine, true, true, "JetBrains Mono", "Bold Italic"},
    };
    for (const Cas& c : cas) {
        const QFont f = police(c.police, 24, c.gras, c.italique);
        // Names the case in any failure below, since the loop shares the same lines.
        SCOPED_TRACE((nomBrut(c.police) + (c.gras ? " gras" : "") + (c.italique ? " italique" : "")).toStdString());
        EXPECT_EQ(f.pointSizeF(), 24);
        const Face trouvee = face(f);
        EXPECT_EQ(trouvee.famille, c.famille);
        EXPECT_EQ(trouvee.style, c.style);
    }
    // The flag itself must be off: with it on, Qt could slant the upright face artificially.
    EXPECT_FALSE(police(Police::manuscrite, 24, false, true).italic());
    const Face chiffres = face(policeChiffres(16.8));
    EXPECT_EQ(chiffres.famille, "Inter");
    EXPECT_EQ(chiffres.style, "SemiBold");
}

// A stamp comes from the colour emoji face even where the text face has the
// symbol too (Inter draws U+2764 in black and white).
TEST(Police, LesSymbolesSeulsViennentDesEmojiEnCouleur)
{
    // U+FE0F asks for the emoji form of the character before it, and U+1F3FD sets the skin tone of
    // the thumb; neither stops a string from being symbols alone. A trailing space, letters or a
    // plain digit do.
    const struct {
        const char16_t* texte;
        bool symboles;
    } cas[] = {
        {u"\u2764\uFE0F", true}, {u"\u26A0\uFE0F", true}, {u"\u2705", true}, {u"\U0001F44D", true},
        {u"\U0001F44D\U0001F3FD", true}, {u"\u2705 ", false}, {u"OK \u2705", false}, {u"1", false}, {u"", false},
    };
    for (const auto& c : cas) {
        // No length is passed, so the text is read up to its terminating zero.
        const QString texte = QString::fromUtf16(c.texte);
        EXPECT_EQ(symbolesSeuls(texte), c.symboles) << texte.toStdString();
    }
    const QFont f = policeSymboles(32);
    EXPECT_EQ(f.pointSizeF(), 32);
    EXPECT_EQ(face(f).famille, "Noto Color Emoji");
    // At the same size, the ordinary text font must still resolve to Inter and not to the emoji
    // face.
    EXPECT_EQ(face(police(Police::systeme, 32, false, false)).famille, "Inter");
}
