// Qt's own dialogs and menus in the real program on the test desktop, started
// in a system language that is not French, in light and in dark: read as a
// screen reader reads them, they speak French, and write numbers, dates and
// sizes the French way.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include "Accessibilite.h"
#include "ProgrammeBureau.h"
#include "Pravik/documents/DocumentPravik.h"

namespace {

using namespace pravik::bureau;

// What Qt's file, print and colour dialogs, message boxes and text fields'
// menus show when no French catalogue is loaded. Words that French writes
// the same way (Options, Type, Sat, Val, HTML, OK) are left out.
const QStringList anglais = {
    QStringLiteral("Look in"), QStringLiteral("File name"), QStringLiteral("Files of type"), QStringLiteral("Save"),
    QStringLiteral("Open"), QStringLiteral("Cancel"), QStringLiteral("Close"), QStringLiteral("Back"),
    QStringLiteral("Forward"), QStringLiteral("Parent Directory"), QStringLiteral("Create New Folder"),
    QStringLiteral("List View"), QStringLiteral("Detail View"), QStringLiteral("Name"), QStringLiteral("Size"),
    QStringLiteral("Date Modified"), QStringLiteral("Computer"), QStringLiteral("Print"),
    QStringLiteral("Printer"), QStringLiteral("Print to File (PDF)"), QStringLiteral("Properties"),
    QStringLiteral("Print range"), QStringLiteral("Print all"), QStringLiteral("Current Page"),
    QStringLiteral("Selection"), QStringLiteral("Collate"), QStringLiteral("Reverse"),
    QStringLiteral("Output Settings"), QStringLiteral("Duplex Printing"), QStringLiteral("Color Mode"),
    QStringLiteral("Grayscale"), QStringLiteral("Location"), QStringLiteral("Output file"),
    QStringLiteral("Basic colors"), QStringLiteral("Custom colors"), QStringLiteral("Pick Screen Color"),
    QStringLiteral("Add to Custom Colors"), QStringLiteral("Hue"), QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue"), QStringLiteral("Undo"),
    QStringLiteral("Redo"), QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
    QStringLiteral("Delete"), QStringLiteral("Select All"), QStringLiteral("Yes"), QStringLiteral("No"),
};

// The names the program shows now that read as English.
QStringList enAnglais(const Element& programme)
{
    QStringList trouves;
    for (const QString& nom : programme.noms()) {
        // A menu item's name may end with its shortcut after a tab.
        const QString net = nom.section(QLatin1Char('\t'), 0, 0)
                                .remove(QLatin1Char('&'))
                                .remove(QRegularExpression(QStringLiteral("\\s*:$")))
                                .trimmed();
        if (anglais.contains(net, Qt::CaseInsensitive) || net.contains(QLatin1String("Shift")))
            trouves << nom;
    }
    return trouves;
}

// The program in a system language other than French, light or dark.
class FrancaisBureau : public ::testing::TestWithParam<bool> {
protected:
    FrancaisBureau()
    {
        qputenv("LANG", "C.UTF-8");
        qunsetenv("LANGUAGE");
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("SOCLEVA_COLOR_SCHEME", sombre() ? "dark" : "light");
    }
    bool sombre() const { return GetParam(); }

    std::optional<Element> lu() { return accessibilite.programme(pravik->processus.processId()); }

    // Waits until the window titled `titre` shows its content to a screen
    // reader, checks that nothing the program shows then is English, and
    // closes the window with Escape.
    void lireFenetre(const QString& titre)
    {
        const QString fenetre = attendreFenetre(QLatin1Char('^') + QRegularExpression::escape(titre) + QLatin1Char('$'));
        ASSERT_FALSE(fenetre.isEmpty()) << titre.toStdString();
        std::optional<Element> programme;
        ASSERT_TRUE(attendre([&] {
            programme = lu();
            if (!programme)
                return false;
            // The window itself, among the program's windows.
            const auto f = std::find_if(programme->enfants.begin(), programme->enfants.end(),
                                        [&](const Element& e) { return e.nom == titre; });
            return f != programme->enfants.end() && f->noms().size() > 8;
        })) << titre.toStdString();
        EXPECT_EQ(enAnglais(*programme), QStringList()) << titre.toStdString();
        photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("francais_%1_%2").arg(titre, sombre() ? "sombre" : "clair"));
        ASSERT_TRUE(touches(fenetre, {QStringLiteral("Escape")}));
        EXPECT_TRUE(attendre([&] { return !affichee(fenetre); })) << titre.toStdString();
    }

    QTemporaryDir dossier;
    Accessibilite accessibilite;  // on before the program starts, as a screen reader would be
    std::unique_ptr<Programme> pravik;
};

}  // namespace

TEST_P(FrancaisBureau, LesDialoguesEtLeMenuDesChampsParlentFrancais)
{
    pravik = std::make_unique<Programme>(QStringLiteral(PRAVIK_PROGRAMME), QStringList(), dossier.path());
    const QString fenetre = nouvelleFeuilleDepuisAccueil();
    ASSERT_FALSE(fenetre.isEmpty());

    const std::pair<const char*, const char*> dialogues[] = {
        {"ctrl+o", "Ouvrir"}, {"ctrl+s", "Enregistrer"}, {"ctrl+shift+e", "Exporter"}, {"ctrl+p", "Imprimer"}};
    for (const auto& [touche, titre] : dialogues) {
        const QString motif = QStringLiteral("^%1$").arg(QString::fromUtf8(titre));
        ASSERT_TRUE(insister(fenetre, QString::fromUtf8(touche), [&] { return !fenetres(motif).isEmpty(); })) << titre;
        lireFenetre(QString::fromUtf8(titre));
    }

    // The colour panel, from the swatch of the current colour.
    std::optional<Element> programme = lu();
    ASSERT_TRUE(programme);
    const Element* pastille = programme->trouver(QStringLiteral("Couleur en cours"));
    ASSERT_TRUE(pastille);
    cliquer(accessibilite.cadre(*pastille).center());
    lireFenetre(QStringLiteral("Couleurs"));

    // A text field's menu, in the home window's size fields.
    ASSERT_TRUE(touches(fenetre, {QStringLiteral("ctrl+n")}));
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    ASSERT_FALSE(accueil.isEmpty());
    const QPoint champ = accessibilite.centre(pravik->processus.processId(), QStringLiteral("Largeur"), accueil);
    ASSERT_FALSE(champ.isNull());
    xdotool({QStringLiteral("mousemove"), QString::number(champ.x()), QString::number(champ.y()),
             QStringLiteral("click"), QStringLiteral("3")});
    // Its last item, in either language, its shortcut after it.
    ASSERT_TRUE(attendre([&] {
        programme = lu();
        return programme && programme->trouver([](const Element& e) {
            return e.nom.startsWith(QStringLiteral("Tout sélectionner")) || e.nom.startsWith(QLatin1String("Select All"));
        });
    }));
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("francais_menu_%1").arg(sombre() ? "sombre" : "clair"));
    EXPECT_EQ(enAnglais(*programme), QStringList());
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
}

// Numbers, dates and sizes are French too: the image size sheet groups the
// digits of a 4000-pixel side, and the Open dialog gives the type, the date
// and the size of a file, and the type of a folder, the French way.
TEST_P(FrancaisBureau, LesNombresLesDatesEtLesTaillesSontEnFrancais)
{
    QImage image(4000, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString chemin = dossier.filePath(QStringLiteral("Large.png"));
    ASSERT_TRUE(image.save(chemin));
    // Bytes after the image's end, which readers pass over, give the file a
    // size of 6982 bytes: 6.82 KiB. The dialog lists only the files it can
    // open, so the size is read on this one.
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    ASSERT_LT(fichier.size(), 6982);
    ASSERT_TRUE(fichier.seek(fichier.size()) && fichier.write(QByteArray(6982 - fichier.size(), '\0')) > 0);
    ASSERT_TRUE(fichier.flush());  // written before the date is set: the writing would change it
    ASSERT_TRUE(fichier.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(15, 20)), QFileDevice::FileModificationTime));
    fichier.close();
    ASSERT_EQ(QFileInfo(chemin).size(), 6982);
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("Esquisses")));
    pravik = std::make_unique<Programme>(QStringLiteral(PRAVIK_PROGRAMME), QStringList{chemin}, dossier.path());
    const QString fenetre = attendreFenetre(QStringLiteral("^Large"));
    ASSERT_FALSE(fenetre.isEmpty());

    const QString taille = QStringLiteral("^Taille de l'image$");
    ASSERT_TRUE(insister(fenetre, QStringLiteral("ctrl+alt+i"), [&] { return !fenetres(taille).isEmpty(); }));
    std::optional<Element> programme;
    const auto champ = [&](const QString& nom) {
        return programme->trouver([&](const Element& e) { return e.nom == nom && e.role == QLatin1String("text"); });
    };
    // The sheet loads the drawing's size as it comes on screen.
    ASSERT_TRUE(attendre([&] {
        programme = lu();
        return programme && champ(QStringLiteral("Largeur")) && champ(QStringLiteral("Hauteur"))
               && accessibilite.texte(*champ(QStringLiteral("Hauteur"))) != QLatin1String("0");
    }));
    EXPECT_EQ(accessibilite.texte(*champ(QStringLiteral("Largeur"))), QStringLiteral("4\u202f000"));
    EXPECT_EQ(accessibilite.texte(*champ(QStringLiteral("Hauteur"))), QStringLiteral("300"));
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("francais_taille_%1").arg(sombre() ? "sombre" : "clair"));
    ASSERT_TRUE(touches(attendreFenetre(taille), {QStringLiteral("Escape")}));
    ASSERT_TRUE(attendre([&] { return fenetres(taille).isEmpty(); }));

    ASSERT_TRUE(insister(fenetre, QStringLiteral("ctrl+o"), [] { return !fenetres(QStringLiteral("^Ouvrir$")).isEmpty(); }));
    // The list shows the names first, then what it learns of each file.
    const QStringList attendus = {QStringLiteral("image PNG"), QStringLiteral("16/12/2026 15:20"),
                                  QStringLiteral("6,82 Kio"), QStringLiteral("Dossier")};
    ASSERT_TRUE(attendre([&] {
        programme = lu();
        return programme && std::all_of(attendus.begin(), attendus.end(), [&](const QString& t) { return programme->trouver(t); });
    })) << (programme ? programme->noms().join(QLatin1Char('|')).toStdString() : "");
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("francais_ouvrir_%1").arg(sombre() ? "sombre" : "clair"));
    ASSERT_TRUE(touches(attendreFenetre(QStringLiteral("^Ouvrir$")), {QStringLiteral("Escape")}));
}

INSTANTIATE_TEST_SUITE_P(Apparences, FrancaisBureau, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "sombre" : "clair"; });

// In the Open dialog a package is a document: a double click opens it
// instead of walking into its folders.
TEST(DialoguesBureau, UnDoubleClicSurUnPaquetOuvreLeDocument)
{
    QTemporaryDir dossier;
    moteur::Pravik dessin(300, 200, moteur::Fond::blanc, 1.0);
    ASSERT_TRUE(pravik::DocumentPravik::ecrire(dessin.instantane(), dossier.filePath(QStringLiteral("Essai.pravik"))));
    Accessibilite accessibilite;
    Programme pravik(QStringLiteral(PRAVIK_PROGRAMME), {}, dossier.path());
    const QString fenetre = nouvelleFeuilleDepuisAccueil();
    ASSERT_TRUE(insister(fenetre, QStringLiteral("ctrl+o"), [] { return !fenetres(QStringLiteral("^Ouvrir$")).isEmpty(); }));
    const QString dialogue = fenetres(QStringLiteral("^Ouvrir$")).value(0);
    const QPoint point = accessibilite.centre(pravik.processus.processId(), QStringLiteral("Essai.pravik"), dialogue);
    ASSERT_FALSE(point.isNull());
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    EXPECT_FALSE(attendreFenetre(QStringLiteral("^Essai")).isEmpty());
    EXPECT_TRUE(fenetres(QStringLiteral("^Ouvrir$")).isEmpty());
}
