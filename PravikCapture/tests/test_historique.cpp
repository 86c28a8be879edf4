// The recent-captures store: names, writing, trimming and listing, in a
// throw-away data folder.
#include "PravikCapture/main/Historique.h"
#include "mocks/DonneesJetables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Keeps one fixed day, so the names and titles the tests expect can be written out in full and
// captures differ by their time alone.
QDateTime a(int heure, int minute, int seconde)
{
    return QDateTime(QDate(2026, 12, 13), QTime(heure, minute, seconde));
}

QImage image(int largeur, int hauteur)
{
    // QImage leaves new pixels uninitialised, hence the fill. Tests that write several captures
    // give them different sizes, to tell the files apart when read back.
    QImage i(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    i.fill(QColor(30, 140, 220));
    return i;
}

// GoogleTest builds a new fixture for each test, so a test starts with its own data folder and no
// captures from the one before.
class HistoriqueTest : public ::testing::Test {
protected:
    // The path is spelled out here instead of asking Historique::dossier(), so the comparisons in
    // the tests pin down where captures land.
    QString dossier() const { return donnees_.chemin() + QStringLiteral("/Pravik/Captures"); }
    // Reads the disk, not Historique::captures(), and so also sees files the listing leaves out.
    // Sorted by name, which for capture names means oldest first.
    QStringList fichiers() const { return QDir(dossier()).entryList(QDir::Files, QDir::Name); }
    void deposer(const QString& nom, const QByteArray& contenu = "pas une image")
    {
        // QFile creates no folders, and a test may call this before its first ajouter: the folder
        // has to exist once Historique::dossier() has returned.
        QFile f(QDir(capture::Historique::dossier()).filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    // `n` captures, one a minute from 10:00, at scale 2.
    void remplir(int n)
    {
        // The index serves as the minute, so n must not exceed 60. A failed ASSERT leaves this
        // helper but not the test that called it.
        for (int i = 0; i < n; ++i)
            ASSERT_FALSE(capture::Historique::ajouter(image(2, 2), 2, a(10, i, 0)).isEmpty());
    }

private:
    DonneesJetables donnees_;
};

TEST(HistoriqueNoms, UnNomSeLitEnTitreEtEchelle)
{
    struct Cas {
        const char* nom;
        QString titre;
        double echelle;
    };
    // The scale is read after the last "@" ("a@b@3x" gives 3) and falls back to 2 when it is
    // missing, not a number, zero or negative. The title becomes a date only if the date is valid:
    // month 13 keeps the whole name, "@3x" included, yet its scale still counts. A rank such as
    // "_02" does not show in the title.
    const Cas cas[] = {
        {"2026-12-13 16.52.30@2x.png", QStringLiteral("13 décembre à 16:52:30"), 2},
        {"2026-12-13 16.52.30@1x.png", QStringLiteral("13 décembre à 16:52:30"), 1},
        {"2026-12-13 16.52.30@1.5x.png", QStringLiteral("13 décembre à 16:52:30"), 1.5},
        {"2026-12-13 16.52.30_02@1.25x.png", QStringLiteral("13 décembre à 16:52:30"), 1.25},
        {"photo.png", QStringLiteral("photo"), 2},
        {"2026-13-45 99.99.99@3x.png", QStringLiteral("2026-13-45 99.99.99@3x"), 3},
        {"capture@x.png", QStringLiteral("capture@x"), 2},
        {"capture@-1x.png", QStringLiteral("capture@-1x"), 2},
        {"capture@0x.png", QStringLiteral("capture@0x"), 2},
        {"capture@nanx.png", QStringLiteral("capture@nanx"), 2},
        {"a@b@3x.png", QStringLiteral("a@b@3x"), 3},
        {"@.png", QStringLiteral("@"), 2},
    };
    for (const Cas& c : cas) {
        const auto lu = capture::Historique::lireNom(QString::fromUtf8(c.nom));
        EXPECT_EQ(lu.titre, c.titre) << c.nom;
        EXPECT_DOUBLE_EQ(lu.echelle, c.echelle) << c.nom;
    }
}

TEST(HistoriqueNoms, LeNomGardeLEchelleFractionnaireEtSeTrieDansLeTemps)
{
    const QDateTime t = a(16, 52, 30);
    EXPECT_EQ(capture::Historique::nomDeFichier(t, 2), QStringLiteral("2026-12-13 16.52.30@2x.png"));
    EXPECT_EQ(capture::Historique::nomDeFichier(t, 1.5), QStringLiteral("2026-12-13 16.52.30@1.5x.png"));
    EXPECT_EQ(capture::Historique::nomDeFichier(t, 1.25), QStringLiteral("2026-12-13 16.52.30@1.25x.png"));
    // The rank goes before the "@", and "_" sorts after "@" in ASCII: "30_02@2x" therefore follows
    // "30@2x".
    EXPECT_EQ(capture::Historique::nomDeFichier(t, 2, 2), QStringLiteral("2026-12-13 16.52.30_02@2x.png"));
    // Later captures of the same second sort after the first, and before the next second.
    EXPECT_GT(capture::Historique::nomDeFichier(t, 2, 2), capture::Historique::nomDeFichier(t, 2, 1));
    // The rank's two digits matter here: "_10" sorts after "_09", whereas it would sort before
    // "_9".
    EXPECT_GT(capture::Historique::nomDeFichier(t, 2, 10), capture::Historique::nomDeFichier(t, 2, 9));
    // The names already differ at the seconds, "30" against "31", so neither rank nor scale weighs
    // in.
    EXPECT_LT(capture::Historique::nomDeFichier(t, 2, 10), capture::Historique::nomDeFichier(a(16, 52, 31), 1));
}

TEST_F(HistoriqueTest, LaPremiereCaptureCreeLeDossierEtEcritUnPngLisible)
{
    const QString fichier = capture::Historique::ajouter(image(30, 20), 1.5, a(16, 52, 30));
    EXPECT_EQ(fichier, dossier() + QStringLiteral("/2026-12-13 16.52.30@1.5x.png"));
    // Read back from the disk: the size is in pixels, and the scale of 1.5 is kept in the name
    // without resizing the picture.
    EXPECT_EQ(QImage(fichier).size(), QSize(30, 20));

    const auto liste = capture::Historique::captures();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].url, fichier);
    EXPECT_EQ(liste[0].titre, QStringLiteral("13 décembre à 16:52:30"));
    EXPECT_DOUBLE_EQ(liste[0].echelle, 1.5);
}

// Other users of the machine read neither the folder nor the captures, also
// when an earlier version made the folder open to all.
TEST_F(HistoriqueTest, LeDossierEtLesCapturesNeSontLisiblesQueParLUtilisateur)
{
    const auto prive = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QDir().mkpath(dossier()));
    // Opens the folder to others before the first capture, so ajouter has to tighten a folder it
    // did not create.
    QFile::setPermissions(dossier(), prive | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);

    const QString fichier = capture::Historique::ajouter(image(2, 2), 2, a(9, 0, 0));
    // The same second forces a numbered name, so that way of writing a file is checked for its
    // rights too.
    const QString memeSeconde = capture::Historique::ajouter(image(2, 2), 2, a(9, 0, 0));
    // The owner's, the group's and the others' rights, not those of whoever runs the test.
    const auto droits = [](const QString& chemin) { return QFileInfo(chemin).permissions() & ~QFileDevice::Permissions(0x0F00); };
    // The folder keeps the owner's execute right, without which its files could not be reached.
    EXPECT_EQ(droits(dossier()), prive | QFileDevice::ExeOwner);
    for (const QString& capture : {fichier, memeSeconde})
        EXPECT_EQ(droits(capture), prive) << capture.toStdString();
}

TEST_F(HistoriqueTest, DeuxCapturesDeLaMemeSecondeRestentToutesDeuxLaDerniereEnTete)
{
    const QString premiere = capture::Historique::ajouter(image(2, 2), 2, a(16, 52, 30));
    const QString seconde = capture::Historique::ajouter(image(3, 3), 2, a(16, 52, 30));
    // At scale 1 the plain name is still free, so this capture takes no rank; with one it would
    // not come last in the list.
    const QString autreEcran = capture::Historique::ajouter(image(4, 4), 1, a(16, 52, 30));
    EXPECT_NE(premiere, seconde);

    const auto liste = capture::Historique::captures();
    ASSERT_EQ(liste.size(), 3u);
    // The listing runs in descending order of names: "_02@2x", then "@2x", then "@1x".
    EXPECT_EQ(liste[0].url, seconde);
    EXPECT_EQ(liste[1].url, premiere);
    EXPECT_EQ(liste[2].url, autreEcran);  // "…@2x" before "…@1x"
    // The sizes show that the second capture did not overwrite the first.
    EXPECT_EQ(QImage(premiere).size(), QSize(2, 2));
    EXPECT_EQ(QImage(seconde).size(), QSize(3, 3));
}

TEST_F(HistoriqueTest, LaVingtEtUniemeCaptureEffaceLaPlusAncienne)
{
    // Captures run from 10:00 to 10:20. The one of 10:00 goes, leaving 10:01 first and 10:20 last.
    remplir(21);
    const QStringList restent = fichiers();
    ASSERT_EQ(restent.size(), capture::Historique::limite);
    EXPECT_EQ(restent.first(), capture::Historique::nomDeFichier(a(10, 1, 0), 2));
    EXPECT_EQ(restent.last(), capture::Historique::nomDeFichier(a(10, 20, 0), 2));
}

TEST_F(HistoriqueTest, AvecLHorlogeRetardeeLaCaptureQuiVientDEtrePriseReste)
{
    remplir(20);
    // At 9:00 this name sorts before the twenty from 10:00 to 10:19, so trimming purely by name
    // would delete the file just written.
    const QString ecrite = capture::Historique::ajouter(image(2, 2), 2, a(9, 0, 0));
    ASSERT_FALSE(ecrite.isEmpty());
    EXPECT_TRUE(QFile::exists(ecrite));
    const QStringList restent = fichiers();
    EXPECT_EQ(restent.size(), capture::Historique::limite);
    // The oldest of the others went in its place.
    EXPECT_FALSE(restent.contains(capture::Historique::nomDeFichier(a(10, 0, 0), 2)));
    EXPECT_TRUE(restent.contains(capture::Historique::nomDeFichier(a(10, 1, 0), 2)));
}

TEST_F(HistoriqueTest, LesAutresFichiersNeSontNiListesNiEffaces)
{
    deposer(QStringLiteral("notes.txt"));
    // By its date this would be the first to go, but the capital extension keeps it out of both
    // listing and trimming.
    deposer(QStringLiteral("2000-01-01 00.00.00@2x.PNG"));
    remplir(21);
    const QStringList restent = fichiers();
    EXPECT_TRUE(restent.contains(QStringLiteral("notes.txt")));
    EXPECT_TRUE(restent.contains(QStringLiteral("2000-01-01 00.00.00@2x.PNG")));
    // The folder holds 22 files at this point, of which the listing gives the 20 captures.
    EXPECT_EQ(capture::Historique::captures().size(), std::size_t(capture::Historique::limite));
}

TEST_F(HistoriqueTest, LesVignettesOntQuaranteDeCoteLesFichiersIlliblesAucune)
{
    capture::Historique::ajouter(image(1, 1), 1, a(10, 0, 0));
    capture::Historique::ajouter(image(10, 100), 1, a(10, 1, 0));
    // Still listed although its content is no picture, and ahead of the others, since "p" sorts
    // after the digits in a descending listing.
    deposer(QStringLiteral("photo.png"));

    const auto liste = capture::Historique::captures();
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0].titre, QStringLiteral("photo"));
    EXPECT_TRUE(liste[0].vignette.isNull());
    // The longer side becomes 40 and the proportions stay: 10×100 is scaled by 0.4 to 4×40. The
    // 1×1 picture is enlarged to 40×40.
    EXPECT_EQ(liste[1].vignette.size(), QSize(4, 40));
    EXPECT_EQ(liste[2].vignette.size(), QSize(40, 40));
}

TEST_F(HistoriqueTest, UnDossierIllisibleDonneUneListeVideEtRienNEstEcrit)
{
    // A file where the folder should be: it can neither be created nor read.
    QDir().mkpath(QFileInfo(dossier()).path());
    // The parent folder was made just above, as this open would fail without it.
    QFile bouchon(dossier());
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    // Failure is told by an empty path, and the listing below by an empty list.
    EXPECT_TRUE(capture::Historique::ajouter(image(2, 2), 2, a(10, 0, 0)).isEmpty());
    EXPECT_TRUE(capture::Historique::captures().empty());
}

}  // namespace
