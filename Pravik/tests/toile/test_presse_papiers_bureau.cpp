// Objects and pictures crossing windows and programs on the test desktop:
// the real `pravik`, driven from outside with xdotool, the clipboard served
// by xclip, a file dragged in by another program; what arrives is read back
// from the package the program saves.
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <gtest/gtest.h>

#include "ProgrammeBureau.h"
#include "engine/fichiers/CodecImage.h"
#include "engine/raster/Raster.h"

namespace {

using namespace pravik::bureau;
using moteur::Genre;
using moteur::Objet;

void photographier(const QString& nom) { pravik::bureau::photographier(QStringLiteral(PRAVIK_CAPTURES), nom); }

// The types the clipboard's owner offers now.
QStringList typesPressePapiers()
{
    return executer(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                              QStringLiteral("TARGETS"), QStringLiteral("-o")})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool attendreType(const QString& type)
{
    return attendre([&] { return typesPressePapiers().contains(type); });
}

// Saves the window's drawing at `chemin` and reads it back; none when the
// package never came.
std::unique_ptr<moteur::Pravik> enregistrerEtRelire(const QString& fenetre, const QString& chemin)
{
    if (!enregistrerSous(fenetre, chemin)
        || !attendre([&] { return QFileInfo(chemin + QStringLiteral("/document.json")).isFile(); }))
        return nullptr;
    return lirePaquet(chemin);
}

// A picture of four flat quarters, so that a picture flipped, cropped or
// scaled on the way does not pass for it; written as PNG at `chemin`.
QByteArray ecrireQuartiers(const QString& chemin)
{
    QImage image(48, 32, QImage::Format_ARGB32);
    const QColor couleurs[] = {QColor(220, 40, 40), QColor(40, 180, 60), QColor(30, 80, 220), QColor(250, 200, 20)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, couleurs[(y >= 16) * 2 + (x >= 24)]);
    EXPECT_TRUE(QImageWriter(chemin, "png").write(image));
    return lire(chemin);
}

// The drawing holds exactly one object, an image object showing the pixels
// that `png` decodes to.
void attendUneImage(const moteur::Pravik& dessin, const QByteArray& png)
{
    const auto objets = dessin.objets();
    ASSERT_EQ(objets.size(), 1u);
    ASSERT_EQ(objets[0].genre, Genre::image);
    ASSERT_TRUE(objets[0].image);
    const QImage attendue = *moteur::CodecImage::image(png);
    const QImage recue = dessin.images.value(*objets[0].image);
    EXPECT_EQ(recue.size(), attendue.size());
    EXPECT_EQ(recue.convertToFormat(QImage::Format_ARGB32), attendue.convertToFormat(QImage::Format_ARGB32));
}

}  // namespace

// Chosen in one window of the program, copied, pasted into a second window
// of the same program: every object arrives with all its properties.
TEST(PressePapiersBureau, DesObjetsCopiesDUneFenetreSeCollentDansUneAutre)
{
    QTemporaryDir dossier;
    moteur::Pravik dessin(800, 500, moteur::Fond::blanc, 1.0);
    std::vector<Objet> objets;
    objets.push_back(Objet::creer(Genre::cadre, {100, 100}, {300, 220}, moteur::Teinte::noir(), 8, 32));
    objets.back().plein = true;
    objets.push_back(Objet::creer(Genre::fleche, {400, 120}, {620, 380}, moteur::Teinte::noir(), 5, 32));
    objets.back().deuxPointes = true;
    objets.push_back(Objet::creer(Genre::texte, {120, 300}, {420, 360}, moteur::Teinte::noir(), 4, 40));
    objets.back().texte = QStringLiteral("Été à Noël ✓");
    for (const Objet& o : objets)
        dessin.elements.emplace_back(o);
    const QString source = dossier.filePath(QStringLiteral("Objets.pravik"));
    auto paquet = moteur::Pravik::paquet(dessin.instantane());
    ASSERT_TRUE(paquet && paquet->ecrire(source));

    Programme pravik(QStringLiteral(PRAVIK_PROGRAMME), {source});
    const QString premiere = attendreFenetre(QStringLiteral("^Objets"));
    ASSERT_FALSE(premiere.isEmpty());
    // The window maps before its package is in, and takes keys only then.
    ASSERT_TRUE(insister(premiere, {QStringLiteral("ctrl+alt+a"), QStringLiteral("ctrl+c")},
                         [] { return typesPressePapiers().contains(QStringLiteral("application/x-fr.tulza.pravik.objets")); }));
    // Other programs get a picture of the objects.
    EXPECT_TRUE(typesPressePapiers().contains(QStringLiteral("image/png")));

    touches(premiere, {QStringLiteral("ctrl+alt+n")});
    const QString seconde = attendreFenetre(QStringLiteral("^Sans titre"));
    ASSERT_FALSE(seconde.isEmpty());
    touches(seconde, {QStringLiteral("ctrl+v")});
    photographier(QStringLiteral("presse_papiers_objets"));
    const auto relu = enregistrerEtRelire(seconde, dossier.filePath(QStringLiteral("Copie.pravik")));
    ASSERT_TRUE(relu);

    const auto colles = relu->objets();
    ASSERT_EQ(colles.size(), objets.size());
    for (std::size_t i = 0; i < objets.size(); ++i) {
        EXPECT_NE(colles[i].id, objets[i].id);
        Objet meme = colles[i];
        meme.id = objets[i].id;
        EXPECT_EQ(meme, objets[i]) << i;
    }
}

// Another program holds a PNG on the clipboard: a paste makes it an image
// object with those pixels.
TEST(PressePapiersBureau, LePngDUnAutreProgrammeSeColleEnImage)
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("quartiers.png"));
    const QByteArray png = ecrireQuartiers(fichier);
    // In the foreground, xclip serves the clipboard until it is ended.
    Programme xclip(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                              QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-i"), fichier});
    ASSERT_TRUE(attendreType(QStringLiteral("image/png")));

    Programme pravik(QStringLiteral(PRAVIK_PROGRAMME), {});
    const QString fenetre = nouvelleFeuilleDepuisAccueil();
    ASSERT_FALSE(fenetre.isEmpty());
    touches(fenetre, {QStringLiteral("ctrl+v")});
    photographier(QStringLiteral("presse_papiers_png"));
    const auto relu = enregistrerEtRelire(fenetre, dossier.filePath(QStringLiteral("Collage.pravik")));
    ASSERT_TRUE(relu);
    attendUneImage(*relu, png);
}

// A PNG file dragged from another program and dropped on the sheet becomes
// an image object with its pixels.
TEST(PressePapiersBureau, UnFichierGlisseDUnAutreProgrammeSePoseEnImage)
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("quartiers.png"));
    const QByteArray png = ecrireQuartiers(fichier);

    Programme pravik(QStringLiteral(PRAVIK_PROGRAMME), {});
    const QString fenetre = nouvelleFeuilleDepuisAccueil();
    ASSERT_FALSE(fenetre.isEmpty());
    const QPoint cible = cadreFenetre(fenetre).center();

    QProcess source;
    source.start(QStringLiteral(PRAVIK_SOURCE_GLISSER), {fichier});
    const QString fenetreSource = attendreFenetre(QStringLiteral("^Source de glisser$"));
    ASSERT_FALSE(fenetreSource.isEmpty());
    // Above the program's window, away from the sheet's middle.
    xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), fenetreSource, QStringLiteral("40"), QStringLiteral("60")});
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetreSource});
    QString dit;
    const auto attendreLigne = [&](const QString& ligne) {
        return attendre([&] {
            source.waitForReadyRead(100);
            dit += QString::fromUtf8(source.readAllStandardOutput());
            return dit.split(QLatin1Char('\n')).contains(ligne);
        });
    };
    const QPoint depart = cadreFenetre(fenetreSource).center();
    xdotool({QStringLiteral("mousemove"), QString::number(depart.x()), QString::number(depart.y()),
             QStringLiteral("mousedown"), QStringLiteral("1")});
    ASSERT_TRUE(attendreLigne(QStringLiteral("glisse")));
    // The protocol follows the pointer's moves: a few steps to the sheet,
    // then the drop once the program has said it takes the file.
    for (int pas = 1; pas <= 6; ++pas) {
        const QPoint ici = depart + (cible - depart) * pas / 6;
        xdotool({QStringLiteral("mousemove"), QString::number(ici.x()), QString::number(ici.y())});
    }
    ASSERT_TRUE(attendreLigne(QStringLiteral("accepte")));
    photographier(QStringLiteral("glisser_fichier"));
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(attendreLigne(QStringLiteral("fini copie")));

    const auto relu = enregistrerEtRelire(fenetre, dossier.filePath(QStringLiteral("Depot.pravik")));
    photographier(QStringLiteral("glisser_fichier_pose"));
    source.kill();
    source.waitForFinished(10000);
    ASSERT_TRUE(relu);
    attendUneImage(*relu, png);
}
