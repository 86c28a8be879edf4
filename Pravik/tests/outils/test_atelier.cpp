/*
 * Tests the settings object behind the drawing tools on three points: its starting values, the
 * three preferences it keeps in a settings file, and its change signals. The fixture sets up a
 * temporary settings place before the test body runs, and an Atelier built afterwards takes its
 * preferences from there. Tests that care about the file prepare it before building the Atelier,
 * or let the Atelier go out of scope before looking at the file. The last test walks one Atelier
 * through a table of changes whose order matters.
 */
#include "PreferencesTemporaires.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/Nuancier.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace pravik;

namespace {

// The user settings of the program live in a fresh folder for each test: the
// Atelier reads and writes a real settings file there.
class AtelierTest : public ::testing::Test {
protected:
    // Puts the keys under `[General]`, the section where QSettings' INI format keeps keys that
    // have no group. The folder is created first because opening a file for writing does not
    // create it. A failed ASSERT leaves only this helper, so the calling test runs on. The file is
    // closed, and its content flushed, when `f` goes out of scope.
    static void ecrireFichier(const QString& fichier, const QByteArray& contenu)
    {
        QDir().mkpath(QFileInfo(fichier).path());
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\n" + contenu);
    }
    // A file that can't be opened reads as empty, so a caller's `contains` checks then fail
    // instead of the helper stopping.
    static QByteArray lireFichier(const QString& fichier)
    {
        QFile f(fichier);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Optional so that a test can start over with `emplace()`, which destroys the old object
    // before it builds the new one. `std::in_place` fills it at once, so it exists before a test
    // body builds its first Atelier.
    std::optional<PreferencesTemporaires> preferences{std::in_place};
};

}  // namespace

TEST_F(AtelierTest, ValeursInitialesSansPreferencesEtSansEcrire)
{
    {
        Atelier a;
        EXPECT_EQ(a.outil(), Outil::pinceau);
        EXPECT_EQ(a.couleur(), (moteur::Teinte{0.1, 0.1, 0.12, 1}));
        EXPECT_EQ(a.taillePinceau(), 12);
        EXPECT_EQ(a.opacite(), 1);
        EXPECT_EQ(a.lissage(), 0);
        EXPECT_EQ(a.epaisseur(), 6);
        EXPECT_EQ(a.police(), moteur::Police::systeme);
        EXPECT_EQ(a.tampon(), QStringLiteral(u"\u2705"));
        EXPECT_EQ(a.taillePolice(), 32);
        EXPECT_EQ(a.tolerance(), 40);
        EXPECT_FALSE(a.selection());
        EXPECT_EQ(a.nombreChoisis(), 0);
        EXPECT_EQ(a.zoom(), 1);
        EXPECT_FALSE(a.calquesVisibles());
        EXPECT_TRUE(a.colonneVisible());
        EXPECT_FALSE(a.calqueActif());
        EXPECT_EQ(a.version(), 0);
        EXPECT_FALSE(a.feuille());
        EXPECT_EQ(a.vue(), nullptr);
    }
    // The Atelier is already destroyed here, so a write made only at its destruction would be
    // caught too.
    EXPECT_FALSE(QFile::exists(preferences->fichier()));
}

// What the settings file holds after a restart is text: "false" must read as false.
TEST_F(AtelierTest, PreferencesLuesDuFichier)
{
    // The last two cases pin down the fallback. QVariant's own conversion would read the text
    // "bonjour" as true and "0" as false; here both leave the initial value, so `calquesVisibles`
    // stays false and `colonneVisible` stays true.
    struct Cas {
        QByteArray contenu;
        double lissage;
        bool calques;
        bool colonne;
    } cas[] = {
        {"lissagePinceau=0.5\ncalquesVisibles=true\ncolonneVisible=false\n", 0.5, true, false},
        {"calquesVisibles=false\ncolonneVisible=true\n", 0, false, true},
        {"colonneVisible=bonjour\ncalquesVisibles=bonjour\n", 0, false, true},
        {"colonneVisible=0\n", 0, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.contenu.toStdString());
        preferences.emplace();  // a new file each time: nothing cached from the previous case
        ecrireFichier(preferences->fichier(), c.contenu);
        // Built only after the file is written, because the values are checked straight after
        // construction.
        Atelier a;
        EXPECT_EQ(a.lissage(), c.lissage);
        EXPECT_EQ(a.calquesVisibles(), c.calques);
        EXPECT_EQ(a.colonneVisible(), c.colonne);
    }
}

TEST_F(AtelierTest, PreferencesSurviventAuRedemarrage)
{
    {
        // The inner scope ends this Atelier before the file is read back, so what it writes on
        // destruction counts as well.
        Atelier a;
        a.setLissage(0.25);
        a.setCalquesVisibles(true);
        a.setColonneVisible(false);
        a.setTaillePinceau(40);  // not a preference
    }
    const QByteArray ecrit = lireFichier(preferences->fichier());
    EXPECT_TRUE(ecrit.contains("lissagePinceau=0.25")) << ecrit.constData();
    EXPECT_TRUE(ecrit.contains("calquesVisibles=true"));
    EXPECT_TRUE(ecrit.contains("colonneVisible=false"));
    // The whole key list is compared, so a fourth key, such as one for the brush size of 40, would
    // fail the test.
    EXPECT_EQ(QSettings(preferences->fichier(), QSettings::IniFormat).allKeys(),
              (QStringList{"calquesVisibles", "colonneVisible", "lissagePinceau"}));

    // A restart reads the file afresh: copy it where nothing is cached.
    preferences.emplace();
    // Drops the first line of the saved text, its section header, because `ecrireFichier` writes
    // its own. The copy thus holds a single `[General]`, followed by the three saved keys.
    ecrireFichier(preferences->fichier(), ecrit.mid(ecrit.indexOf('\n') + 1));
    Atelier b;
    EXPECT_EQ(b.lissage(), 0.25);
    EXPECT_TRUE(b.calquesVisibles());
    EXPECT_FALSE(b.colonneVisible());
    // Back to the initial 12 and not the 40 set before the restart.
    EXPECT_EQ(b.taillePinceau(), 12);
}

// Setting a preference to the value it already holds still stores it, although no signal goes out.
// A setter that returned early on an equal value would leave the key missing and fail the last
// check.
TEST_F(AtelierTest, UnePreferenceInchangeeEstEcriteSansAnnonce)
{
    Atelier a;
    QSignalSpy annonces(&a, &Atelier::colonneVisibleChanged);
    a.setColonneVisible(true);  // the value already held
    EXPECT_EQ(annonces.count(), 0);
    EXPECT_EQ(QSettings(QStringLiteral("Tulza"), QStringLiteral("Pravik")).value(QStringLiteral("colonneVisible")),
              QVariant(true));
}

// Each field announces a change once, through its own signal, and an equal value not at all.
TEST_F(AtelierTest, ChaqueChampAnnonceUneFois)
{
    // One Atelier serves all the rows, so each row starts from the state that the rows before it
    // left.
    Atelier a;
    const QUuid calque = QUuid::createUuid();
    // Captured by reference in the table: the "selection copie" row changes its thickness from 6
    // to 9 and selects it again, which must count as a new value.
    moteur::Objet objet = moteur::Objet::creer(moteur::Genre::cadre, {0, 0}, {10, 10}, nuancier()[2], 6, 32);
    // `signal` is the member signal to watch, and `changer` makes the change. `changer` sets a
    // fixed value and doesn't toggle, so a second call asks for the value already held.
    struct Champ {
        const char* nom;
        void (Atelier::*signal)();
        std::function<void()> changer;
    };
    // Keep the order of the rows. "couleur alpha" follows "couleur" with the same colour at half
    // opacity, so only the alpha differs; "selection vide" announces something only because an
    // object was selected before it.
    const Champ champs[] = {
        {"outil", &Atelier::outilChanged, [&] { a.setOutil(Outil::cadre); }},
        {"couleur", &Atelier::couleurChanged, [&] { a.setCouleur(nuancier()[3]); }},
        {"couleur alpha", &Atelier::couleurChanged, [&] { a.setCouleur(nuancier()[3].avec(0.5)); }},
        {"taillePinceau", &Atelier::taillePinceauChanged, [&] { a.setTaillePinceau(20); }},
        {"opacite", &Atelier::opaciteChanged, [&] { a.setOpacite(0.5); }},
        {"lissage", &Atelier::lissageChanged, [&] { a.setLissage(0.5); }},
        {"epaisseur", &Atelier::epaisseurChanged, [&] { a.setEpaisseur(3); }},
        {"plein", &Atelier::pleinChanged, [&] { a.setPlein(true); }},
        {"bulle", &Atelier::bulleChanged, [&] { a.setBulle(true); }},
        {"police", &Atelier::policeChanged, [&] { a.setPolice(moteur::Police::machine); }},
        {"gras", &Atelier::grasChanged, [&] { a.setGras(true); }},
        {"italique", &Atelier::italiqueChanged, [&] { a.setItalique(true); }},
        {"contourTexte", &Atelier::contourTexteChanged, [&] { a.setContourTexte(true); }},
        {"pointilles", &Atelier::pointillesChanged, [&] { a.setPointilles(true); }},
        {"deuxPointes", &Atelier::deuxPointesChanged, [&] { a.setDeuxPointes(true); }},
        {"tampon", &Atelier::tamponChanged, [&] { a.setTampon(tampons()[4]); }},
        {"taillePolice", &Atelier::taillePoliceChanged, [&] { a.setTaillePolice(48); }},
        {"tolerance", &Atelier::toleranceChanged, [&] { a.setTolerance(10); }},
        {"selection", &Atelier::selectionChanged, [&] { a.setSelection(objet); }},
        {"selection copie", &Atelier::selectionChanged, [&] { objet.epaisseur = 9; a.setSelection(objet); }},
        {"selection vide", &Atelier::selectionChanged, [&] { a.setSelection(std::nullopt); }},
        {"nombreChoisis", &Atelier::nombreChoisisChanged, [&] { a.setNombreChoisis(2); }},
        {"zoom", &Atelier::zoomChanged, [&] { a.setZoom(2); }},
        {"zoneChoisie", &Atelier::zoneChoisieChanged, [&] { a.setZoneChoisie(true); }},
        {"calquesVisibles", &Atelier::calquesVisiblesChanged, [&] { a.setCalquesVisibles(true); }},
        {"colonneVisible", &Atelier::colonneVisibleChanged, [&] { a.setColonneVisible(false); }},
        {"calqueActif", &Atelier::calqueActifChanged, [&] { a.setCalqueActif(calque); }},
        {"version", &Atelier::versionChanged, [&] { a.setVersion(1); }},
        {"feuille", &Atelier::feuilleChanged, [&] { a.setFeuille(FeuilleReglage::lumiere); }},
    };
    for (const Champ& c : champs) {
        SCOPED_TRACE(c.nom);
        // A new spy for each row starts its count at zero, so rows that share a signal, such as
        // the three for `selectionChanged`, don't add up.
        QSignalSpy annonces(&a, c.signal);
        c.changer();
        EXPECT_EQ(annonces.count(), 1);
        c.changer();  // the same value again
        EXPECT_EQ(annonces.count(), 1);
    }
}
