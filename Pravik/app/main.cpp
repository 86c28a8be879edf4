// pravik: the drawing program. One runs per session: a second launch hands
// its files and tool requests to the running one and exits. The first opens
// the files given on the command line, or shows the home window.
#include <QApplication>
#include <QDebug>

#include "Tokens.h"
#include "accueil/Accueil.h"
#include "application/InstanceUnique.h"
#include "application/PravikApp.h"
#include "documents/CheminOctets.h"
#include "focus/FocusRing.h"
#include "partage/PaletteFramboise.h"
#include "ressources/Bundle.h"
#include "style/Velmora.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tulza"));
    QApplication::setApplicationName(QStringLiteral("Pravik"));
    QApplication::setDesktopFileName(QStringLiteral("fr.tulza.pravik"));
    QApplication::setApplicationVersion(QStringLiteral(PRAVIK_VERSION));

    // From the bytes: QApplication::arguments() loses a name that is not UTF-8.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(pravik::cheminDepuisOctets(argv[i]));
    const auto demande = pravik::PravikApp::lireArguments(arguments);
    pravik::InstanceUnique instance;
    auto ouverture = instance.ouvrir();
    // The running program may quit between our claim and our call: then the
    // name is free again and this launch becomes the running program.
    if (ouverture == pravik::InstanceUnique::Ouverture::dejaOuverte) {
        if (pravik::InstanceUnique::transmettre(demande))
            return 0;
        ouverture = instance.ouvrir();
    }
    if (ouverture == pravik::InstanceUnique::Ouverture::dejaOuverte) {
        qWarning().noquote() << QStringLiteral("Pravik : le programme déjà ouvert ne répond pas");
        return 1;
    }
    if (ouverture == pravik::InstanceUnique::Ouverture::impossible)
        qWarning().noquote() << QStringLiteral("Pravik : pas de bus de session, chaque lancement ouvre un programme");

    Tokens::brand() = paletteFramboise();
    Tokens::neutres() = Tokens::Neutres::velmora();
    socleva::BundledFonts::registerFonts();
    VelmoraPolices::inscrire();

    // Whatever the keyboard moves the focus to shows it.
    socleva::FocusRing::install();
    pravik::PravikApp::partage().definirAccueil([] { pravik::Accueil::ouvrir(); });
    pravik::PravikApp::partage().lancer(demande);
    return app.exec();
}
