// Tool requests as other programs send them to the real program on the test
// desktop: through xdg-open and the desktop entry registered in the test
// HOME, and straight over the session bus. What the user sees is read back
// from the screen.
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <tesseract/baseapi.h>

#include "ProgrammeBureau.h"
#include "partage/BusPravik.h"
#include "raster/Raster.h"

namespace {

using namespace bureau;

const QString programme = QStringLiteral(PRAVIK_PROGRAMME);

// Makes the build's desktop entry the handler of tool-request links for this
// desktop's user, the way an installation does: from its MimeType line.
void inscrireEntreeBureau()
{
    const QString applications = QDir::homePath() + QStringLiteral("/.local/share/applications");
    QDir().mkpath(applications);
    const QString copie = applications + QStringLiteral("/fr.tulza.pravik.desktop");
    QFile::remove(copie);
    QFile::copy(QStringLiteral(PRAVIK_ENTREE_BUREAU), copie);
    executer(QStringLiteral("update-desktop-database"), {applications});
}

QString photo(const QTemporaryDir& dossier, const QString& nom)
{
    const QString chemin = dossier.filePath(nom);
    QImage image = moteur::contexteBitmap(320, 200);
    image.fill(QColor(30, 120, 200));
    EXPECT_TRUE(QImageWriter(chemin, "png").write(image));
    return chemin;
}

QString lien(const QString& nom, const QString& fichier)
{
    return QStringLiteral("tulza-pravik://outil?nom=%1&fichier=%2")
        .arg(nom, QString::fromLatin1(QUrl::toPercentEncoding(fichier, "/")));
}

bool xdgOpen(const QString& adresse)
{
    QProcess p;
    p.start(QStringLiteral("xdg-open"), {adresse});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// The running program's Open, as the desktop calls it.
void ouvrir(const QStringList& uris)
{
    QDBusInterface application(busPravik::service, busPravik::chemin, busPravik::interfaceApplication);
    const QDBusReply<void> reponse = application.call(QStringLiteral("Open"), uris, QVariantMap());
    EXPECT_TRUE(reponse.isValid()) << reponse.error().message().toStdString();
}

// Where the window shows the current tool's name and settings (the right
// column) and the notices (the toast at the bottom), as parts of its width
// and height.
const QRectF colonne(0.7, 0, 0.3, 0.6);
const QRectF toast(0.2, 0.75, 0.6, 0.25);

// The French text of one part of the window, as a reader of the screen finds it.
QString texte(const QString& fenetre, const QRectF& partie)
{
    QProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xwd -silent -id %1 | convert xwd:- png:-").arg(fenetre)});
    p.waitForFinished(15000);
    const QImage image = QImage::fromData(p.readAllStandardOutput(), "PNG");
    const QRect zone(int(partie.x() * image.width()), int(partie.y() * image.height()), int(partie.width() * image.width()),
                     int(partie.height() * image.height()));
    const QImage grande = image.copy(zone)
                              .scaled(zone.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB888);
    tesseract::TessBaseAPI ocr;
    if (grande.isNull() || ocr.Init(nullptr, "fra") != 0)
        return {};
    ocr.SetImage(grande.constBits(), grande.width(), grande.height(), 3, int(grande.bytesPerLine()));
    std::unique_ptr<char[]> lu(ocr.GetUTF8Text());
    return QString::fromUtf8(lu.get()).simplified();
}

bool attendreTexte(const QString& fenetre, const QRectF& partie, const QString& attendu)
{
    return attendre([&] { return texte(fenetre, partie).contains(attendu); });
}

}  // namespace

TEST(RequetesBureau, XdgOpenDonneLOutilALaFenetreDeLaPhotoEtDitQuoiFaire)
{
    inscrireEntreeBureau();
    ASSERT_EQ(executer(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                    QStringLiteral("x-scheme-handler/tulza-pravik")}),
              QStringLiteral("fr.tulza.pravik.desktop"));
    QTemporaryDir dossier;
    const QString vacances = photo(dossier, QStringLiteral("Vacances d’été.png"));
    Programme pravik(programme, {vacances});
    const QString fenetre = attendreFenetre(QStringLiteral("^Vacances"));
    ASSERT_FALSE(fenetre.isEmpty());
    EXPECT_FALSE(texte(fenetre, colonne).contains(QStringLiteral("Sélection rectangle")));

    ASSERT_TRUE(xdgOpen(lien(QStringLiteral("recadrer"), vacances)));
    EXPECT_TRUE(attendreTexte(fenetre, toast, QStringLiteral("Tracez la zone à garder")));
    EXPECT_TRUE(texte(fenetre, colonne).contains(QStringLiteral("Sélection rectangle")));
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("requete_recadrer"));
    // The link went to the running program: still one window.
    EXPECT_EQ(fenetres(QStringLiteral("^Vacances")).size(), 1);
    EXPECT_EQ(pravik.processus.state(), QProcess::Running);
}

TEST(RequetesBureau, LesLiensHostilesNOuvrentRienEtLeProgrammeRestePret)
{
    inscrireEntreeBureau();
    QTemporaryDir dossier;
    const QString vacances = photo(dossier, QStringLiteral("Vacances.png"));
    photo(dossier, QStringLiteral("Autre.png"));
    Programme pravik(programme, {vacances});
    const QString fenetre = attendreFenetre(QStringLiteral("^Vacances"));
    ASSERT_FALSE(fenetre.isEmpty());

    // Each would crop the open photo if it were taken.
    const QString recadrer = lien(QStringLiteral("recadrer"), vacances);
    EXPECT_TRUE(xdgOpen(recadrer + QStringLiteral("&bourrage=") + QString(9000, QLatin1Char('x'))));
    EXPECT_TRUE(xdgOpen(recadrer + QStringLiteral("%00.png")));
    EXPECT_TRUE(xdgOpen(lien(QStringLiteral("recadrer"), dossier.path() + QStringLiteral("/sous/../../../Autre.png"))));
    EXPECT_TRUE(xdgOpen(lien(QStringLiteral("recadrer"), dossier.path() + QStringLiteral("/sous/../Autre.png"))));
    // The host is compared as written, also when the link comes over the bus.
    ouvrir({QString(recadrer).replace(QStringLiteral("//outil"), QStringLiteral("//Outil"))});
    for (int lot = 0; lot < 10; ++lot) {
        QStringList uris;
        for (int i = 0; i < 1000; ++i)
            uris.append(lien(QStringLiteral("annoter"), QStringLiteral("/photos/%1/%2.png").arg(lot).arg(i)));
        ouvrir(uris);
    }

    // A sound request still reaches the photo; by then every earlier one has
    // been looked at, and none showed its hint.
    ouvrir({lien(QStringLiteral("annoter"), vacances)});
    // An option that only the arrow has (its title's serif face reads badly).
    const bool fleche = attendreTexte(fenetre, colonne, QStringLiteral("Deux pointes"));
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("requetes_hostiles"));
    ASSERT_TRUE(fleche) << texte(fenetre, colonne).toStdString();
    EXPECT_FALSE(texte(fenetre, toast).contains(QStringLiteral("Tracez la zone")));
    EXPECT_TRUE(fenetres(QStringLiteral("^Autre")).isEmpty());
    EXPECT_EQ(fenetres(QStringLiteral("^Vacances")).size(), 1);
    EXPECT_EQ(pravik.processus.state(), QProcess::Running);
}
