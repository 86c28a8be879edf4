// pravik: the drawing program. One runs per session: a second launch hands
// its files and tool requests to the running one and exits. The first opens
// the files given on the command line, or shows the home window.
#include <QApplication>
#include <QDebug>
#include <QImageReader>
#include <QThreadPool>
#include <QTimer>

#include <future>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "design-tokens/Tokens.h"
#include "Pravik/accueil/Accueil.h"
#include "Pravik/application/InstanceUnique.h"
#include "Pravik/application/PravikApp.h"
#include "engine/socle/Parallele.h"
#include "engine/detourage/Detourage.h"
#include "Pravik/documents/CheminOctets.h"
#include "Pravik/fenetre/BarreMenus.h"
#include "SoclevaUI/focus/FocusRing.h"
#include "Pravik/icones/Icones.h"
#include "Pravik/menus/CommandesApp.h"
#include "Pravik/partage/DelaiPreparation.h"
#include "Pravik/partage/LigneDeCommande.h"
#include "Pravik/partage/PaletteFramboise.h"
#include "SoclevaUI/bureau/QtFrench.h"
#include "SoclevaUI/ressources/Bundle.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/QtPalette.h"

int main(int argc, char** argv)
{
    const pravik::ligneDeCommande::Programme programme{
        "pravik", "Pravik", PRAVIK_VERSION, "[FICHIER… | tulza-pravik://…]",
        "Dessin, retouche photo et annotation de captures d’écran.\n\n"
        "Ouvre les documents (.pravik) et les images donnés, sinon l’accueil. Si Pravik\n"
        "est déjà ouvert, c’est lui qui les ouvre."};
    if (const auto code = pravik::ligneDeCommande::repondre(argc, argv, programme))
        return *code;

    // Short time slices, asked before any thread starts, so that every
    // thread of the program runs in them.
    moteur::fixerTrancheCourte(true);

    // Numbers, dates and sizes in French, as the interface's texts are.
    socleva::installFrenchLocale();
    // From the bytes: QApplication::arguments() loses a name that is not UTF-8.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(pravik::cheminDepuisOctets(argv[i]));
    const auto demande = pravik::PravikApp::lireArguments(arguments);
    // When the program runs already, this launch hands it the request and
    // leaves before building anything of its own: no display connection, no
    // platform plugin, no fonts.
    using Transmission = pravik::InstanceUnique::Transmission;
    const Transmission transmission = pravik::InstanceUnique::transmettre(demande);
    if (transmission == Transmission::transmise)
        return 0;

    // Fontconfig reads its configuration and the system's font caches at its
    // first use, some milliseconds that the fonts below would wait for: a
    // worker reads them while Qt connects to the display.
    const std::future<FcBool> fontconfig = std::async(std::launch::async, FcInit);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tulza"));
    QApplication::setApplicationName(QStringLiteral("Pravik"));
    QApplication::setDesktopFileName(QStringLiteral("fr.tulza.pravik"));
    QApplication::setApplicationVersion(QStringLiteral(PRAVIK_VERSION));
    // Qt's own dialogs, menus and key names speak French, whatever the system's language.
    socleva::installQtFrench();
    pravik::InstanceUnique instance;
    auto ouverture = instance.ouvrir();
    // Another launch may have become the program since we asked: it takes the
    // request. One that did not answer is not asked twice; but it may have
    // quit meanwhile, and then this launch becomes the program.
    if (ouverture == pravik::OuvertureInstance::dejaOuverte && transmission == Transmission::sansProgramme) {
        if (pravik::InstanceUnique::transmettre(demande) == Transmission::transmise)
            return 0;
        ouverture = instance.ouvrir();
    }
    if (ouverture == pravik::OuvertureInstance::dejaOuverte) {
        qWarning().noquote() << QStringLiteral("Pravik : le programme déjà ouvert ne répond pas");
        return 1;
    }
    if (ouverture == pravik::OuvertureInstance::impossible)
        qWarning().noquote() << QStringLiteral("Pravik : pas de bus de session, chaque lancement ouvre un programme");

    // Qt reads every image format plugin (and their libraries) for the first
    // image it decodes, an icon of the home window's menu bar: on a worker,
    // while the rest starts, the window does not wait for them.
    QThreadPool::globalInstance()->start([] { QImageReader::supportedImageFormats(); });
    // Registering the interface's fonts takes milliseconds more: a worker does
    // it while the rest starts, and the first window waits for it before it
    // measures any text, so that it looks the same.
    std::jthread polices([&fontconfig] {
        fontconfig.wait();
        socleva::BundledFonts::registerFonts();
        socleva::VelmoraPolices::inscrire();
    });

    Tokens::brand() = pravik::paletteFramboise();
    Tokens::neutres() = Tokens::Neutres::velmora();
    QApplication::setWindowIcon(pravik::icones::iconeApplication(pravik::icones::Programme::pravik, pravik::paletteFramboise()));
    // Qt's own dialogs and menus follow the appearance, in the interface's colours.
    socleva::dressQtWidgets();

    // Whatever the keyboard moves the focus to shows it.
    socleva::FocusRing::install();
    pravik::definirBarreMenus(&pravik::installerCommandes);
    pravik::PravikApp::partage().definirAccueil([] { pravik::Accueil::ouvrir(); });
    polices.join();
    pravik::PravikApp::partage().lancer(demande);
    // Once the first window is on screen, the subject lifting is readied
    // meanwhile: the first click on it waits for no network.
    QTimer::singleShot(pravik::delaiPreparationMs, &moteur::preparerDetourage);
    return app.exec();
}
