// The home window as a user meets it: the real `pravik` on the test desktop,
// driven from outside with the mouse and the keyboard. Where to click is read
// from the same window built in this process (same code, same fonts).
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

#include "InterfaceTest.h"
#include "ProgrammeBureau.h"
#include "Pravik/accueil/Accueil.h"
#include "Pravik/documents/CheminOctets.h"
#include "SoclevaUI/buttons/Button.h"
#include "Pravik/fenetre/BarreMenus.h"
#include "Pravik/menus/CommandesApp.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/colonne/InterrupteurReglage.h"

using namespace pravik::bureau;

namespace {

void photographier(const QString& nom) { pravik::bureau::photographier(QStringLiteral(PRAVIK_CAPTURES), nom); }

struct ProgrammePravik : Programme {
    ProgrammePravik() : Programme(QStringLiteral(PRAVIK_PROGRAMME), {}) {}
};

// The home window as the program lays it out (its menu bar too), never shown
// on the screen.
struct Plan {
    Plan()
    {
        accueil.setAttribute(Qt::WA_DontShowOnScreen);
        accueil.setAttribute(Qt::WA_DeleteOnClose, false);
        accueil.show();
    }
    QPoint centre(const QWidget* w) const { return w->mapTo(&accueil, w->rect().center()); }
    pravik::Accueil accueil;
};

class AccueilBureau : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        preparerInterface();
        pravik::definirBarreMenus(&pravik::installerCommandes);
        QApplication::setOrganizationName(QStringLiteral("Tulza"));
        QApplication::setApplicationName(QStringLiteral("Pravik"));
    }
    void SetUp() override { QSettings().remove(QStringLiteral("documentsRecents")); }

    // Waits for the home window; where it stands.
    QRect accueil()
    {
        fenetre = attendreFenetre(QStringLiteral("^Bienvenue$"));
        EXPECT_TRUE(activer(fenetre));
        return cadreFenetre(fenetre);
    }
    // Saves the new sheet in front as `nom` and reads it back.
    std::unique_ptr<moteur::Pravik> enregistrer(const QString& nom)
    {
        const QString feuille = attendreFenetre(QStringLiteral("^Sans titre"));
        EXPECT_FALSE(feuille.isEmpty());
        const QString paquet = dossier.filePath(nom + QStringLiteral(".pravik"));
        EXPECT_TRUE(enregistrerSous(feuille, paquet));
        EXPECT_FALSE(attendreFenetre(QStringLiteral("^%1").arg(nom)).isEmpty());
        return lirePaquet(paquet);
    }

    QTemporaryDir dossier;
    QString fenetre;
};

struct Taille {
    int largeur, hauteur;
    bool transparent;
};

::testing::AssertionResult estDeTaille(const std::unique_ptr<moteur::Pravik>& p, Taille t)
{
    if (!p)
        return ::testing::AssertionFailure() << "paquet illisible";
    if (p->largeur() != t.largeur || p->hauteur() != t.hauteur
        || (p->fond == moteur::Fond::transparent) != t.transparent)
        return ::testing::AssertionFailure() << p->largeur() << " × " << p->hauteur() << " fond "
                                             << (p->fond == moteur::Fond::transparent ? "transparent" : "blanc");
    return ::testing::AssertionSuccess();
}

// Thumbnails are scaled and converted: colours come within a wider margin.
bool procheApercu(const QColor& a, const QColor& b) { return proche(a, b, 24); }

}  // namespace

// Each preset card makes its sheet; Ctrl+N brings the home window back from
// a document window, Ctrl+Alt+N repeats the last sheet without it.
TEST_F(AccueilBureau, ChaqueFormatFaitSaFeuille)
{
    const Plan plan;
    const Taille tailles[] = {{1920, 1080, false}, {1920, 1080, false}, {1080, 1920, false},
                              {2048, 2048, true},  {2480, 3508, false}, {1080, 1350, false}};
    ProgrammePravik pravik;
    for (int i = 0; i < 6; ++i) {
        const QRect cadre = accueil();
        photographier(QStringLiteral("accueil_lancement"));
        if (tailles[i].transparent)
            cliquer(cadre.topLeft() + plan.centre(plan.accueil.interrupteur()));
        cliquer(cadre.topLeft() + plan.centre(plan.accueil.cartesFormats()[i]));
        const QString nom = QStringLiteral("Format%1").arg(i);
        EXPECT_TRUE(estDeTaille(enregistrer(nom), tailles[i])) << i;
        EXPECT_TRUE(fenetres(QStringLiteral("^Bienvenue$")).isEmpty());
        EXPECT_TRUE(touches(attendreFenetre(QStringLiteral("^") + nom), {QStringLiteral("ctrl+n")}));
    }
    accueil();
    EXPECT_TRUE(touches(attendreFenetre(QStringLiteral("^Format5")), {QStringLiteral("ctrl+alt+n")}));
    EXPECT_TRUE(estDeTaille(enregistrer(QStringLiteral("MemeTaille")), {1080, 1350, false}));
    EXPECT_TRUE(pravik.quitter(attendreFenetre(QStringLiteral("^MemeTaille"))));
}

// A width that is no size is left as it was, and makes nothing; the sheet
// made then has the former width and the height typed.
TEST_F(AccueilBureau, UneTailleSurMesureFausseGardeLAncienne)
{
    const Plan plan;
    ProgrammePravik pravik;
    const QRect cadre = accueil();
    const auto saisir = [&](const QLineEdit* champ, const QString& texte, const QString& touche) {
        cliquer(cadre.topLeft() + plan.centre(champ));
        EXPECT_TRUE(touches(fenetre, {QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), texte});
        xdotool({QStringLiteral("key"), touche});
    };
    for (const char* faux : {"douze", "12,5", ""})
        saisir(plan.accueil.champLargeur(), QString::fromLatin1(faux), QStringLiteral("Tab"));
    photographier(QStringLiteral("accueil_taille_refusee"));
    saisir(plan.accueil.champHauteur(), QStringLiteral("640"), QStringLiteral("Return"));
    EXPECT_TRUE(estDeTaille(enregistrer(QStringLiteral("SurMesure")), {1600, 640, false}));
    EXPECT_EQ(fenetres(QStringLiteral("^SurMesure|^Sans titre")).size(), 1);
    EXPECT_TRUE(pravik.quitter(attendreFenetre(QStringLiteral("^SurMesure"))));
}

// An image copied by another program (xclip) becomes the first tile, and a
// sheet holding it.
TEST_F(AccueilBureau, LImageCopieeDevientUneFeuille)
{
    const QString png = dossier.filePath(QStringLiteral("copie.png"));
    QImage image(300, 180, QImage::Format_RGB32);
    image.fill(QColor(230, 120, 20));
    ASSERT_TRUE(QImageWriter(png, "png").write(image));
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-i"), png});
    ASSERT_TRUE(xclip.waitForStarted());
    ASSERT_TRUE(attendre([] {
        return executer(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                  QStringLiteral("-t"), QStringLiteral("TARGETS")})
            .contains(QStringLiteral("image/png"));
    }));

    ProgrammePravik pravik;
    const QRect cadre = accueil();
    photographier(QStringLiteral("accueil_image_copiee"));
    // The first tile of the last row.
    cliquer(cadre.bottomLeft() + QPoint(24 + 60, -24 - 50));
    auto relu = enregistrer(QStringLiteral("Collee"));
    EXPECT_TRUE(estDeTaille(relu, {300, 180, false}));
    ASSERT_TRUE(relu && relu->calques().size() == 1);
    const QColor pixel = relu->aplatir().pixelColor(150, 90);
    EXPECT_TRUE(proche(pixel, QColor(230, 120, 20), 40)) << pixel.name().toStdString();
    EXPECT_TRUE(pravik.quitter(attendreFenetre(QStringLiteral("^Collee"))));
    xclip.kill();
    xclip.waitForFinished(10000);
}

// Twenty recent documents, two deleted and one damaged: the tiles show the
// others that come first, with their thumbnails; the damaged one says why it
// cannot open, and can be taken off the list. The list is read as an earlier
// version wrote it (plain paths), but for one name that is not UTF-8, which
// only its URI keeps.
TEST_F(AccueilBureau, LesRecentsMontrentCeQuiResteEtDisentPourquoiUnAbimeNOuvrePas)
{
    const QByteArray racine = QFile::encodeName(QFileInfo(dossier.path()).canonicalFilePath());
    QStringList recents;
    QList<QColor> couleurs;
    for (int i = 0; i < 20; ++i) {
        const QColor couleur = QColor::fromHsv((i * 47) % 360, 200, 220);
        QImage image = moteur::contexteBitmap(160, 100);
        image.fill(couleur);
        const moteur::Pravik dessin(image, 1.0);
        const QByteArray nom = i == 3 ? QByteArray("R\xe9" "cent 3") : QStringLiteral("Recent %1").arg(i).toUtf8();
        const QString chemin = pravik::cheminDepuisOctets(racine + '/' + nom + ".pravik");
        auto paquet = moteur::Pravik::paquet(dessin.instantane());
        ASSERT_TRUE(paquet && paquet->ecrire(chemin));
        recents << chemin;
        couleurs << couleur;
    }
    // A name QTemporaryDir cannot remove: it has it as text.
    const auto nettoyage = qScopeGuard([&] { std::filesystem::remove_all(pravik::octetsDuChemin(recents[3]).toStdString()); });
    QDir(recents[0]).removeRecursively();
    QDir(recents[2]).removeRecursively();
    QFile json(recents[1] + QStringLiteral("/document.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
    json.write("{ abîmé");
    json.close();
    QStringList liste = recents;
    liste[3] = pravik::uriDuChemin(recents[3]);
    QSettings().setValue(QStringLiteral("documentsRecents"), liste);
    QSettings().sync();

    ProgrammePravik pravik;
    QRect cadre = accueil();
    // Tiles: the damaged one (its placeholder), then Recent 3, 4 and 5.
    const auto vignette = [&](int i) { return cadre.bottomLeft() + QPoint(24 + 60 + int(i * 130.5), -24 - 50); };
    const auto apercu = [&](int i) { return vignette(i) + QPoint(0, -15); };
    EXPECT_TRUE(attendre([&] {
        const QImage vu = ecran();
        for (int i = 1; i < 4; ++i)
            if (!procheApercu(vu.pixelColor(apercu(i)), couleurs[i + 2]))
                return false;
        return true;
    }));
    photographier(QStringLiteral("accueil_recents"));

    cliquer(vignette(0));
    QString alerte = attendreFenetre(QStringLiteral("^Ouverture impossible$"));
    ASSERT_FALSE(alerte.isEmpty());
    // Kept: the alert goes, the home window stays.
    EXPECT_TRUE(touches(alerte, {QStringLiteral("Escape")}));
    EXPECT_TRUE(attendre([] { return fenetres(QStringLiteral("^Ouverture impossible$")).isEmpty(); }));
    EXPECT_FALSE(fenetres(QStringLiteral("^Bienvenue$")).isEmpty());

    // Taken off the list: the next documents move up.
    cliquer(vignette(0));
    alerte = attendreFenetre(QStringLiteral("^Ouverture impossible$"));
    ASSERT_FALSE(alerte.isEmpty());
    EXPECT_TRUE(touches(alerte, {QStringLiteral("alt+r")}));
    EXPECT_TRUE(attendre([&] {
        const QImage vu = ecran();
        return procheApercu(vu.pixelColor(apercu(0)), couleurs[3]) && procheApercu(vu.pixelColor(apercu(3)), couleurs[6]);
    }));
    // Written again by the program, as URIs: the name that is not UTF-8 is kept.
    const QStringList ecrits = QSettings().value(QStringLiteral("documentsRecents")).toStringList();
    EXPECT_FALSE(ecrits.contains(pravik::uriDuChemin(recents[1])));
    EXPECT_TRUE(ecrits.contains(pravik::uriDuChemin(recents[3])));

    // A sound one opens, titled as the file manager shows its name, and the
    // home window goes.
    cliquer(vignette(0));
    const QString document = attendreFenetre(QStringLiteral("^R.*cent 3"));
    ASSERT_FALSE(document.isEmpty());
    EXPECT_EQ(xdotool({QStringLiteral("getwindowname"), document}), QStringLiteral("R\uFFFDcent 3"));
    EXPECT_TRUE(attendre([] { return fenetres(QStringLiteral("^Bienvenue$")).isEmpty(); }));
    EXPECT_TRUE(pravik.quitter(document));
}
