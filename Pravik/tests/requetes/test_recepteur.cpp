// The table of pending tool requests: one per file, 30 s of life on the
// interface clock, bounded whatever other programs send.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Pravik/requetes/RecepteurRequetes.h"
#include "SoclevaUI/temps/Clock.h"

using namespace pravik;

namespace {

// Drives the process-wide RecepteurRequetes with links and checks what it keeps, announces and
// hands back. recevoir stores a request under the key of its file and emits nouvelle;
// prendreDemande removes and returns the request for a file, or gives nothing. Age is measured on
// the manual clock, so the fixture installs it before any link is received. The table outlives
// each test, so the fixture also empties it at the end.
QString lien(const QString& nom, const QString& fichier)
{
    // fichier goes in as given: callers encode it themselves where it needs it.
    return QStringLiteral("tulza-pravik://outil?nom=%1&fichier=%2").arg(nom, fichier);
}

class Recepteur : public testing::Test {
protected:
    Recepteur() { socleva::Clock::install(&horloge); }
    ~Recepteur() override
    {
        // Leaves the process-wide table empty for the next test.
        horloge.advance(RecepteurRequetes::delai);
        recepteur.prendreDemande(std::nullopt);
        socleva::Clock::install(nullptr);
    }

    socleva::ManualClock horloge;
    RecepteurRequetes& recepteur = RecepteurRequetes::partage();
};

TEST_F(Recepteur, UneDemandeEstAnnonceeUneFoisPuisRemiseUneSeuleFois)
{
    QSignalSpy annonces(&recepteur, &RecepteurRequetes::nouvelle);
    recepteur.recevoir(lien(QStringLiteral("recadrer"), QStringLiteral("%2FUsers%2Fmoi%2FMon%20image.png")));
    EXPECT_EQ(annonces.count(), 1);
    // The "/./" is cleaned away before the lookup, so this asks for the same key as the link.
    EXPECT_EQ(recepteur.prendreDemande(QStringLiteral("/Users/moi/./Mon image.png")), QStringLiteral("recadrer"));
    EXPECT_EQ(recepteur.prendreDemande(QStringLiteral("/Users/moi/Mon image.png")), std::nullopt);
}

TEST_F(Recepteur, UnLienRefuseNeLaisseRienNiAnnonce)
{
    QSignalSpy annonces(&recepteur, &RecepteurRequetes::nouvelle);
    recepteur.recevoir(QStringLiteral("tulza-pravik://outil?nom=lumiere"));
    recepteur.recevoir(lien(QStringLiteral("annoter"), QStringLiteral("../a.png")));
    EXPECT_EQ(annonces.count(), 0);
    EXPECT_EQ(recepteur.enAttente(), 0);
}

TEST_F(Recepteur, LaDerniereDemandePourUnFichierRemplaceLaPrecedente)
{
    recepteur.recevoir(lien(QStringLiteral("annoter"), QStringLiteral("/a.png")));
    recepteur.recevoir(lien(QStringLiteral("masquer"), QStringLiteral("/a.png")));
    EXPECT_EQ(recepteur.enAttente(), 1);
    EXPECT_EQ(recepteur.prendreDemande(QStringLiteral("/a.png")), QStringLiteral("masquer"));
}

TEST_F(Recepteur, UneDemandeVitMoinsDeTrenteSecondes)
{
    recepteur.recevoir(lien(QStringLiteral("annoter"), QStringLiteral("/a.png")));
    recepteur.recevoir(lien(QStringLiteral("masquer"), QStringLiteral("/b.png")));
    // /a.png is taken at 29.9 s; /b.png reaches exactly 30 s with the next advance and already
    // counts as expired.
    horloge.advance(29.9);
    EXPECT_EQ(recepteur.prendreDemande(QStringLiteral("/a.png")), QStringLiteral("annoter"));
    horloge.advance(0.1);
    // Taking nothing still drops what has expired.
    EXPECT_EQ(recepteur.prendreDemande(std::nullopt), std::nullopt);
    EXPECT_EQ(recepteur.enAttente(), 0);
    EXPECT_EQ(recepteur.prendreDemande(QStringLiteral("/b.png")), std::nullopt);
}

TEST_F(Recepteur, LaTableResteBorneeQuoiQueLesAutresEnvoient)
{
    // The clock stands still in this loop, so all requests are the same age and arrival order
    // alone decides which go. Numbers 9936 to 9999 remain, which makes capacite 64.
    for (int i = 0; i < 10000; ++i)
        recepteur.recevoir(lien(QStringLiteral("annoter"), QStringLiteral("/photos/%1.png").arg(i)));
    EXPECT_EQ(recepteur.enAttente(), RecepteurRequetes::capacite);
    // The oldest went first; the newest wait for their windows.
    EXPECT_EQ(recepteur.prendreDemande(QStringLiteral("/photos/9935.png")), std::nullopt);
    EXPECT_EQ(recepteur.prendreDemande(QStringLiteral("/photos/9936.png")), QStringLiteral("annoter"));
    EXPECT_EQ(recepteur.prendreDemande(QStringLiteral("/photos/9999.png")), QStringLiteral("annoter"));

    // Storing drops the expired ones first, whatever their number.
    horloge.advance(RecepteurRequetes::delai);
    // The two takes above left 62 old requests; all are past their life by now, so only the new
    // one counts.
    recepteur.recevoir(lien(QStringLiteral("annoter"), QStringLiteral("/a.png")));
    EXPECT_EQ(recepteur.enAttente(), 1);
}

TEST_F(Recepteur, UneFenetreOuverteParUnLienSymboliqueRecoitLaDemandeDuVraiFichier)
{
    QTemporaryDir dossier;
    const QString vrai = dossier.filePath(QStringLiteral("Vacances.jpeg"));
    const QString raccourci = dossier.filePath(QStringLiteral("raccourci.jpeg"));
    // The file has to exist: canonicalFilePath() gives an empty string for a missing one.
    QFile(vrai).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(vrai, raccourci));
    recepteur.recevoir(lien(QStringLiteral("masquer"), QFileInfo(vrai).canonicalFilePath()));
    // Cleaning the text of this path would still leave raccourci.jpeg, which matches no request,
    // so the lookup must also follow the link on disk.
    EXPECT_EQ(recepteur.prendreDemande(raccourci), QStringLiteral("masquer"));
}

// Only the start of the argument counts, so a file path with the scheme further on stays a file.
// This is looser than lireDemande, which refuses an upper-case scheme.
TEST(RecepteurLiens, UnArgumentDuSchemaEstUnLienQuelleQueSoitLaCasse)
{
    EXPECT_TRUE(RecepteurRequetes::estLien(QStringLiteral("tulza-pravik://outil?nom=a")));
    EXPECT_TRUE(RecepteurRequetes::estLien(QStringLiteral("Tulza-Pravik:x")));
    EXPECT_FALSE(RecepteurRequetes::estLien(QStringLiteral("/home/moi/tulza-pravik:a.png")));
    EXPECT_FALSE(RecepteurRequetes::estLien(QStringLiteral("photo.png")));
}

}  // namespace
