// What a command line and the desktop's Open ask of the program, and the URIs
// a second launch forwards.
#include <QDir>
#include <gtest/gtest.h>

#include "Pravik/application/PravikApp.h"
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
