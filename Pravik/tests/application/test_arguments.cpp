// What a command line and the desktop's Open ask of the program, and the URIs
// a second launch forwards.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "Pravik/application/PravikApp.h"
#include "Pravik/documents/CheminOctets.h"
#include "Pravik/requetes/RecepteurRequetes.h"

using pravik::PravikApp;

TEST(Arguments, ChaqueArgumentEstUnFichierOuUneRequete)
{
    const QString ici = QDir::currentPath();
    const auto demande = PravikApp::lireArguments({
        QStringLiteral("dessin.pravik"),
        QStringLiteral("/tmp/Vacances été.png"),
        QStringLiteral("file:///tmp/a%20b.jpeg"),
        QStringLiteral("tulza-pravik://outil/fleche?fichier=%2Ftmp%2Fx.png"),
        QStringLiteral("TULZA-PRAVIK:autre"),
        QStringLiteral("--une-option"),
    });
    EXPECT_EQ(demande.fichiers, (QStringList{ici + QStringLiteral("/dessin.pravik"), QStringLiteral("/tmp/Vacances été.png"),
                                             QStringLiteral("/tmp/a b.jpeg")}));
    EXPECT_EQ(demande.requetes, (QStringList{QStringLiteral("tulza-pravik://outil/fleche?fichier=%2Ftmp%2Fx.png"),
                                             QStringLiteral("TULZA-PRAVIK:autre")}));
}

// A name is bytes, and so is the folder it is relative to: neither loses
// what is not UTF-8 on its way to an absolute path.
TEST(Arguments, UnNomRelatifQuiNEstPasEnUtf8GardeSesOctets)
{
    QTemporaryDir racine;
    const QByteArray dossier = QFile::encodeName(racine.path()) + "/r\xe9pertoire";
    ASSERT_EQ(::mkdir(dossier.constData(), 0700), 0);
    const QByteArray avant = QFile::encodeName(QDir::currentPath());
    ASSERT_EQ(::chdir(dossier.constData()), 0);
    struct Cas {
        QByteArray argument, chemin;
    };
    const Cas cas[] = {
        {"caf\xe9-\xe8.png", dossier + "/caf\xe9-\xe8.png"},
        {"./sous/../caf\xe9.png", dossier + "/caf\xe9.png"},
        {"/tmp/\xff.png", "/tmp/\xff.png"},
    };
    for (const Cas& c : cas) {
        const auto demande = PravikApp::lireArguments({pravik::cheminDepuisOctets(c.argument)});
        ASSERT_EQ(demande.fichiers.size(), 1) << c.argument.toStdString();
        EXPECT_EQ(pravik::octetsDuChemin(demande.fichiers[0]), c.chemin);
        // Forwarded to the running program as the same bytes.
        EXPECT_EQ(PravikApp::lireUris(PravikApp::versUris(demande)).fichiers, demande.fichiers);
    }
    ASSERT_EQ(::chdir(avant.constData()), 0);
}

TEST(Arguments, UnLancementTransmisSeRelitCommeIlAEteDemande)
{
    PravikApp::Demande demande;
    demande.fichiers = {QStringLiteral("/tmp/Vacances été#1.png"), QStringLiteral("/tmp/croquis.pravik")};
    demande.requetes = {QStringLiteral("tulza-pravik://outil/texte?fichier=%2Ftmp%2Fa%20b.png")};
    const QStringList uris = PravikApp::versUris(demande);
    for (const QString& uri : uris)
        EXPECT_FALSE(uri.contains(QLatin1Char(' '))) << uri.toStdString();

    // Anything else the desktop may pass is not for this program.
    const auto relue = PravikApp::lireUris(uris + QStringList{QStringLiteral("https://exemple.fr/x.png")});
    EXPECT_EQ(relue.fichiers, demande.fichiers);
    EXPECT_EQ(relue.requetes, demande.requetes);
}

TEST(Arguments, LesRequetesVontAuRecepteur)
{
    const auto avant = pravik::RecepteurRequetes::partage().enAttente();
    PravikApp::Demande demande;
    demande.requetes = {QStringLiteral("tulza-pravik://outil?nom=recadrer&fichier=/tmp/Vacances.jpeg")};
    PravikApp::partage().recevoir(demande);
    EXPECT_EQ(pravik::RecepteurRequetes::partage().enAttente(), avant + 1);
}
