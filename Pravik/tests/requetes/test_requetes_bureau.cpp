// Tool requests as other programs send them to the real program on the test
// desktop: through xdg-open and the desktop entry registered in the test
// HOME, and straight over the session bus. What the user sees is read back as
// a screen reader reads it.
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "Accessibilite.h"
#include "ProgrammeBureau.h"
#include "Pravik/partage/BusPravik.h"
#include "engine/raster/Raster.h"

namespace {

using namespace pravik::bureau;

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
    QDBusInterface application(pravik::busPravik::service, pravik::busPravik::chemin, pravik::busPravik::interfaceApplication);
    const QDBusReply<void> reponse = application.call(QStringLiteral("Open"), uris, QVariantMap());
    EXPECT_TRUE(reponse.isValid()) << reponse.error().message().toStdString();
}

// The running program as a screen reader finds it: its notices, the chosen
// tool of its palette and the tool settings column.
class Lecteur {
public:
    Lecteur(Accessibilite& accessibilite, const Programme& pravik) : accessibilite_(accessibilite), pravik_(pravik) {}

    // Something in a window is read, a tool chosen among others.
    bool pret() { return choisi([](const QString&) { return true; }); }
    bool montre(const QString& nom) { return lu([&](const Element& p) { return p.trouver(nom); }); }
    bool choisi(const QString& outil)
    {
        return choisi([&](const QString& nom) { return nom == outil; });
    }
    bool dansLaColonne(const QString& nom)
    {
        return lu([&](const Element& p) {
            const Element* colonne = p.trouver(QStringLiteral("Réglages de l'outil"));
            return colonne && colonne->trouver(nom);
        });
    }

private:
    bool lu(const std::function<bool(const Element&)>& critere)
    {
        const std::optional<Element> programme = accessibilite_.programme(pravik_.processus.processId());
        return programme && critere(*programme);
    }
    bool choisi(const std::function<bool(const QString&)>& outil)
    {
        return lu([&](const Element& p) { return p.trouver([&](const Element& e) { return e.coche && outil(e.nom); }); });
    }

    Accessibilite& accessibilite_;
    const Programme& pravik_;
};

}  // namespace

TEST(RequetesBureau, XdgOpenDonneLOutilALaFenetreDeLaPhotoEtDitQuoiFaire)
{
    inscrireEntreeBureau();
    ASSERT_EQ(executer(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                    QStringLiteral("x-scheme-handler/tulza-pravik")}),
              QStringLiteral("fr.tulza.pravik.desktop"));
    QTemporaryDir dossier;
    const QString vacances = photo(dossier, QStringLiteral("Vacances d’été.png"));
    Accessibilite accessibilite;  // on before the program starts, as a screen reader would be
    Programme pravik(programme, {vacances});
    Lecteur lecteur(accessibilite, pravik);
    ASSERT_FALSE(attendreFenetre(QStringLiteral("^Vacances")).isEmpty());
    ASSERT_TRUE(attendre([&] { return lecteur.pret(); }));
    EXPECT_FALSE(lecteur.choisi(QStringLiteral("Sélection rectangle")));

    ASSERT_TRUE(xdgOpen(lien(QStringLiteral("recadrer"), vacances)));
    EXPECT_TRUE(attendre([&] { return lecteur.montre(QStringLiteral("Tracez la zone à garder")); }));
    EXPECT_TRUE(attendre([&] { return lecteur.choisi(QStringLiteral("Sélection rectangle")); }));
    EXPECT_TRUE(attendre([&] { return lecteur.dansLaColonne(QStringLiteral("Sélection rectangle")); }));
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
    Accessibilite accessibilite;  // on before the program starts, as a screen reader would be
    Programme pravik(programme, {vacances});
    Lecteur lecteur(accessibilite, pravik);
    ASSERT_FALSE(attendreFenetre(QStringLiteral("^Vacances")).isEmpty());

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
    // An option that only the arrow has.
    const bool fleche = attendre([&] { return lecteur.dansLaColonne(QStringLiteral("Deux pointes")); });
    photographier(QStringLiteral(PRAVIK_CAPTURES), QStringLiteral("requetes_hostiles"));
    ASSERT_TRUE(fleche);
    EXPECT_TRUE(lecteur.choisi(QStringLiteral("Flèche")));
    EXPECT_FALSE(lecteur.montre(QStringLiteral("Tracez la zone à garder")));
    EXPECT_TRUE(fenetres(QStringLiteral("^Autre")).isEmpty());
    EXPECT_EQ(fenetres(QStringLiteral("^Vacances")).size(), 1);
    EXPECT_EQ(pravik.processus.state(), QProcess::Running);
}
