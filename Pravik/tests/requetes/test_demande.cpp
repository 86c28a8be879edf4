// Reading tool-request links: what is accepted, and everything refused.
#include <QDir>
#include <gtest/gtest.h>

#include "Pravik/requetes/DemandeOutil.h"

using namespace pravik;

namespace {

// Feeds links to lireDemande and checks that it gives either a tool name with a cleaned absolute
// path, or a refusal with a reason. One suite holds accepted links with the name and key expected
// from them, the other holds refused links. The last test calls cleChemin directly, with the same
// kinds of "." and ".." steps. No clock, window or receiver is involved.
struct Accepte {
    const char* lien;
    const char* nom;
    const char* cle;
};

class LienAccepte : public testing::TestWithParam<Accepte> {};

TEST_P(LienAccepte, DonneLOutilEtLaCleDuFichier)
{
    const auto demande = lireDemande(QString::fromUtf8(GetParam().lien));
    // Asserted because the next lines read through demande; on failure the refusal's reason is
    // printed.
    ASSERT_TRUE(demande) << demande.erreur().toStdString();
    EXPECT_EQ(demande->nom, QString::fromUtf8(GetParam().nom));
    EXPECT_EQ(demande->cle, QString::fromUtf8(GetParam().cle));
}

// The first nom wins when there are two, and unknown parameters are ignored. "+" stays a plus
// sign, while %20 becomes a space. An empty name passes here; it is appliquerOutil that does
// nothing with it. /Users/moi/./Images/../Vacances.jpeg loses "." and "Images/.." and gives
// /Users/moi/Vacances.jpeg.
INSTANTIATE_TEST_SUITE_P(
    Demandes, LienAccepte,
    testing::Values(
        Accepte{"tulza-pravik://outil?nom=recadrer&fichier=%2FUsers%2Fmoi%2FMon%20image.png", "recadrer",
                "/Users/moi/Mon image.png"},
        Accepte{"tulza-pravik://outil?fichier=/a.png&nom=annoter", "annoter", "/a.png"},
        // Path, user information, port and fragment are not looked at.
        Accepte{"tulza-pravik://outil/x?nom=annoter&fichier=/a.png", "annoter", "/a.png"},
        Accepte{"tulza-pravik://moi@outil:99/x?nom=masquer&fichier=/a.png#fin", "masquer", "/a.png"},
        Accepte{"tulza-pravik://outil?nom=a+b&fichier=/a.png", "a+b", "/a.png"},
        Accepte{"tulza-pravik://outil?nom=&fichier=/a.png", "", "/a.png"},
        Accepte{"tulza-pravik://outil?nom=annoter&nom=masquer&fichier=/a.png&autre=1", "annoter", "/a.png"},
        Accepte{"tulza-pravik://outil?nom=lumiere&fichier=/Users/moi/./Images/../Vacances.jpeg", "lumiere",
                "/Users/moi/Vacances.jpeg"},
        Accepte{"tulza-pravik://outil?nom=x&fichier=//home///moi/%C3%A9t%C3%A9.png", "x", "/home/moi/été.png"},
        // ".." above the root stays at the root: the key is only compared.
        Accepte{"tulza-pravik://outil?nom=x&fichier=/../../etc/passwd", "x", "/etc/passwd"}));

// QString rather than const char*, because one case holds a null character that would end a C
// string early.
class LienRefuse : public testing::TestWithParam<QString> {};

TEST_P(LienRefuse, NeDonneQuUneRaison)
{
    const auto demande = lireDemande(GetParam());
    ASSERT_FALSE(demande);
    EXPECT_FALSE(demande.erreur().isEmpty());
}

// A first nom without "=" is refused even when a second one has a value, and everything after "#"
// is fragment, so that link has no query. The scheme and host must match in case too. The last two
// cases are too long: the path is "/" plus longueurMaxChemin characters, one over, and the name
// alone already fills longueurMaxLien.
INSTANTIATE_TEST_SUITE_P(
    Demandes, LienRefuse,
    testing::Values(
        QStringLiteral("tulza-pravik://outil?nom=lumiere"), QStringLiteral("tulza-pravik://outil?fichier=/a.png"),
        QStringLiteral("tulza-pravik://outil?nom&nom=annoter&fichier=/a.png"),
        QStringLiteral("tulza-pravik://outil?nom=annoter&fichier"), QStringLiteral("tulza-pravik://Outil?nom=a&fichier=/a.png"),
        QStringLiteral("TULZA-PRAVIK://outil?nom=a&fichier=/a.png"), QStringLiteral("tulza-pravik:outil?nom=a&fichier=/a.png"),
        QStringLiteral("tulza-pravik://autre?nom=a&fichier=/a.png"), QStringLiteral("tulza-pravik://outil"),
        QStringLiteral("tulza-pravik://outil?"), QStringLiteral("https://outil?nom=a&fichier=/a.png"),
        QStringLiteral(""), QStringLiteral("tulza-pravik://outil#?nom=a&fichier=/a.png"),
        // Only absolute paths: nothing relative to this program's folder,
        // no other kind of link, no home shorthand.
        QStringLiteral("tulza-pravik://outil?nom=a&fichier=a.png"),
        QStringLiteral("tulza-pravik://outil?nom=a&fichier=../a.png"),
        QStringLiteral("tulza-pravik://outil?nom=a&fichier=file:///a.png"),
        QStringLiteral("tulza-pravik://outil?nom=a&fichier=~/a.png"),
        // Hostile paths and bytes.
        QStringLiteral("tulza-pravik://outil?nom=a&fichier=/a%00b.png"),
        QStringLiteral("tulza-pravik://outil?nom=a&fichier=/a%0Ab.png"),
        QStringLiteral("tulza-pravik://outil?nom=a&fichier=/%FF%FE.png"),
        QStringLiteral("tulza-pravik://outil?nom=a&fichier=/a%zz.png"),
        QStringLiteral("tulza-pravik://outil?nom=a b&fichier=/a.png"),
        QStringLiteral("tulza-pravik://outil?nom=a&fichier=/a") + QChar(0) + QStringLiteral("b.png"),
        QStringLiteral("tulza-pravik://outil?nom=a&fichier=/") + QString(longueurMaxChemin, QLatin1Char('x')),
        QStringLiteral("tulza-pravik://outil?fichier=/a.png&nom=") + QString(longueurMaxLien, QLatin1Char('x'))));

TEST(CleChemin, EstAbsolueEtPropreSansDemanderAuDisque)
{
    EXPECT_EQ(cleChemin(QStringLiteral("/a/b/../c/./d.png")), QStringLiteral("/a/c/d.png"));
    EXPECT_EQ(cleChemin(QStringLiteral("/../..")), QStringLiteral("/"));
    // A relative path is completed with the current folder here, whereas lireDemande refuses one.
    EXPECT_EQ(cleChemin(QStringLiteral("photo.png")), QDir::currentPath() + QStringLiteral("/photo.png"));
}

}  // namespace
