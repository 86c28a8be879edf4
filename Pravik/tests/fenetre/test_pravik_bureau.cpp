// The program as a user meets it: the real `pravik` on the test desktop,
// driven from outside with the keyboard.
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <qtestsupport_core.h>
#include <gtest/gtest.h>

#include "modele/Pravik.h"
#include "paquet/Enveloppe.h"
#include "raster/Raster.h"

namespace {

QString executer(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList& arguments) { return executer(QStringLiteral("xdotool"), arguments); }

// Waits, handling events, never longer than the bound, until `condition` holds.
bool attendre(const std::function<bool()>& condition, int secondes = 60)
{
    return QTest::qWaitFor(condition, secondes * 1000);
}

// The first visible window whose title matches `motif`.
QString attendreFenetre(const QString& motif)
{
    QString id;
    attendre([&] {
        id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), motif})
                 .section(QLatin1Char('\n'), 0, 0);
        return !id.isEmpty();
    });
    return id;
}

void photographier(const QString& nom)
{
    executer(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xwd -root -silent | convert xwd:- png:%1/%2.png")
                                                              .arg(QStringLiteral(PRAVIK_CAPTURES), nom)});
}

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<moteur::Pravik> lirePaquet(const QString& chemin)
{
    auto enveloppe = moteur::Enveloppe::lire(chemin);
    if (!enveloppe)
        return nullptr;
    auto pravik = moteur::Pravik::lire(enveloppe->enveloppe);
    return pravik ? std::move(*pravik) : nullptr;
}

// Runs the program; at the end, makes sure it is gone.
struct Programme {
    explicit Programme(const QStringList& arguments)
    {
        processus.setProcessChannelMode(QProcess::ForwardedChannels);
        processus.start(QStringLiteral(PRAVIK_PROGRAMME), arguments);
    }
    ~Programme()
    {
        if (processus.state() != QProcess::NotRunning) {
            processus.kill();
            processus.waitForFinished(10000);
        }
    }
    bool quitter(const QString& fenetre)
    {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
        return processus.waitForFinished(30000) && processus.exitCode() == 0;
    }
    QProcess processus;
};

// In the save dialog that Ctrl+S opens over `fenetre`, types `chemin`.
void enregistrerSous(const QString& fenetre, const QString& chemin)
{
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    const QString dialogue = attendreFenetre(QStringLiteral("^Enregistrer"));
    ASSERT_FALSE(dialogue.isEmpty());
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialogue});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), chemin});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

}  // namespace

TEST(PravikBureau, UnNouveauDessinSEnregistreLaOuLUtilisateurLeTape)
{
    QTemporaryDir dossier;
    Programme pravik({});
    const QString fenetre = attendreFenetre(QStringLiteral("^Sans titre"));
    ASSERT_FALSE(fenetre.isEmpty());
    photographier(QStringLiteral("pravik_nouveau"));

    const QString paquet = dossier.filePath(QStringLiteral("Croquis.pravik"));
    enregistrerSous(fenetre, paquet);
    ASSERT_TRUE(attendre([&] { return QFileInfo(paquet + QStringLiteral("/document.json")).isFile(); }));
    ASSERT_FALSE(attendreFenetre(QStringLiteral("^Croquis")).isEmpty());
    photographier(QStringLiteral("pravik_enregistre"));
    EXPECT_TRUE(pravik.quitter(fenetre));

    auto relu = lirePaquet(paquet);
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->largeur(), 1600);
    EXPECT_EQ(relu->hauteur(), 1000);
    EXPECT_EQ(relu->fond, moteur::Fond::blanc);
}

TEST(PravikBureau, UnePhotoOuverteResteIntacteEtSEnregistreEnPaquet)
{
    QTemporaryDir dossier;
    const QString photo = dossier.filePath(QStringLiteral("Vacances.jpeg"));
    QImage image = moteur::contexteBitmap(320, 200);
    image.fill(QColor(30, 120, 200));
    ASSERT_TRUE(QImageWriter(photo, "jpeg").write(image.convertToFormat(QImage::Format_RGB32)));
    const QByteArray avant = lire(photo);

    Programme pravik({photo});
    const QString fenetre = attendreFenetre(QStringLiteral("^Vacances"));
    ASSERT_FALSE(fenetre.isEmpty());
    photographier(QStringLiteral("pravik_photo"));
    // Saving a photo asks for a new place: the photo itself is never written.
    const QString paquet = dossier.filePath(QStringLiteral("Vacances.pravik"));
    enregistrerSous(fenetre, paquet);
    ASSERT_TRUE(attendre([&] { return QFileInfo(paquet + QStringLiteral("/document.json")).isFile(); }));
    EXPECT_TRUE(pravik.quitter(fenetre));

    EXPECT_EQ(lire(photo), avant);
    auto relu = lirePaquet(paquet);
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->largeur(), 320);
    EXPECT_EQ(relu->calques().size(), 1u);
}

TEST(PravikBureau, LEntreeDeBureauEstValide)
{
    QProcess validation;
    validation.start(QStringLiteral("desktop-file-validate"), {QStringLiteral(PRAVIK_ENTREE_BUREAU)});
    ASSERT_TRUE(validation.waitForFinished(30000));
    EXPECT_EQ(validation.exitCode(), 0) << validation.readAllStandardOutput().toStdString();
    EXPECT_TRUE(lire(QStringLiteral(PRAVIK_ENTREE_BUREAU)).contains("Exec=" PRAVIK_PROGRAMME " %U"));
}
