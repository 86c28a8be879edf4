// The real program's launch and end on the test desktop: the home window
// comes back when the last document closes, the program ends by "Quitter" or
// with the home window; the capture assistant's start with the session is
// left as the user set it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "ProgrammeBureau.h"
#include "Pravik/assistant/LienAssistant.h"

namespace {

using namespace pravik::bureau;

struct ProgrammePravik : Programme {
    ProgrammePravik() : Programme(QStringLiteral(PRAVIK_PROGRAMME), {}) {}
};

}  // namespace

// A keyboard user who closes a drawing to open another finds the home window
// there; the program ends when they say so: Ctrl+Q, or Ctrl+W on the home
// window once no drawing is open.
TEST(LancementBureau, FermerLeDernierDessinRameneLAccueil)
{
    for (const char* fin : {"ctrl+q", "ctrl+w"}) {
        ProgrammePravik pravik;
        const QString dessin = nouvelleFeuilleDepuisAccueil();
        ASSERT_FALSE(dessin.isEmpty()) << fin;
        ASSERT_TRUE(touches(dessin, {QStringLiteral("ctrl+w")})) << fin;
        const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
        ASSERT_FALSE(accueil.isEmpty()) << fin;
        EXPECT_TRUE(attendre([] { return fenetres(QStringLiteral("^Sans titre")).isEmpty(); })) << fin;
        photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("lancement_accueil_revenu"));
        // Still running: the home window makes a new sheet.
        ASSERT_TRUE(touches(accueil, {QStringLiteral("Return")})) << fin;
        const QString suivant = attendreFenetre(QStringLiteral("^Sans titre"));
        ASSERT_FALSE(suivant.isEmpty()) << fin;
        ASSERT_TRUE(touches(suivant, {QStringLiteral("ctrl+w")})) << fin;
        const QString encore = attendreFenetre(QStringLiteral("^Bienvenue$"));
        ASSERT_TRUE(touches(encore, {QString::fromLatin1(fin)})) << fin;
        EXPECT_TRUE(pravik.finit()) << fin;
    }
}

// Without an entry, a launch writes the assistant's autostart entry; one that
// the desktop's start-up settings turned off stays as it is.
TEST(LancementBureau, UnLancementGardeLeDemarrageCoupeParLeBureau)
{
    const QString entree = pravik::lienAssistant::fichierDemarrage();
    QFile::remove(entree);
    const auto lancer = [] {
        ProgrammePravik pravik;
        const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
        // The launch's check runs before the program reads its first key.
        EXPECT_TRUE(pravik.quitter(accueil));
    };
    lancer();
    ASSERT_TRUE(pravik::lienAssistant::assistantActif());

    QFile f(entree);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("X-GNOME-Autostart-enabled=false\n");
    f.close();
    const QByteArray coupee = lire(entree);
    lancer();
    EXPECT_EQ(lire(entree), coupee);
    EXPECT_FALSE(pravik::lienAssistant::assistantActif());
    QFile::remove(entree);
}
