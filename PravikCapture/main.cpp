// pravik-capture: the capture assistant in the tray. One instance per session:
// a second launch asks the running one for a capture and exits.
#include "PravikCapture/Annotation/PanneauxOuverts.h"
#include "PravikCapture/Texte/ReconnaisseurTesseract.h"
#include "engine/socle/Parallele.h"
#include "engine/detourage/Detourage.h"
#include "SoclevaUI/focus/FocusRing.h"
#include "Pravik/icones/Icones.h"
#include "PravikCapture/main/Assistant.h"
#include "Pravik/partage/DelaiPreparation.h"
#include "Pravik/partage/LigneDeCommande.h"
#include "Pravik/partage/PaletteFramboise.h"
#include "PravikCapture/plateforme/DemandeCaptureDBus.h"
#include "PravikCapture/plateforme/EcransPortail.h"
#include "PravikCapture/plateforme/EcransX11.h"
#include "PravikCapture/plateforme/PlateauSysteme.h"
#include "SoclevaUI/bureau/QtFrench.h"
#include "PravikCapture/plateforme/RaccourciX11.h"
#include "SoclevaUI/theme/QtPalette.h"

#include <QApplication>
#include <QDebug>
#include <QTimer>

#include <memory>

int main(int argc, char** argv)
{
    const pravik::ligneDeCommande::Programme programme{
        "pravik-capture", "Capture de Tulza Pravik", PRAVIK_VERSION, "",
        "Assistant de capture d’écran, dans la zone de notification\u00a0: Ctrl+Maj+2 capture\n"
        "une zone ou une fenêtre et l’ouvre pour l’annoter. Lancé alors qu’il est déjà\n"
        "ouvert, il lui demande une capture."};
    if (const auto code = pravik::ligneDeCommande::repondre(argc, argv, programme))
        return *code;

    // Short time slices, asked before any thread starts, so that every
    // thread of the program runs in them.
    moteur::fixerTrancheCourte(true);

    // Numbers, dates and sizes in French, as the interface's texts are.
    socleva::installFrenchLocale();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tulza"));
    // Trays title the assistant's icon with the application's name; it also
    // names the assistant's own settings file, apart from the drawing program's.
    QApplication::setApplicationName(QStringLiteral("Capture de Tulza Pravik"));
    QApplication::setApplicationVersion(QStringLiteral(PRAVIK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("fr.tulza.pravik.capture"));
    // Qt's own dialogs, menus and key names speak French, whatever the system's language.
    socleva::installQtFrench();

    capture::DemandeCaptureDBus demande;
    switch (demande.ouvrir()) {
    case pravik::OuvertureInstance::dejaOuverte:
        return demande.transmettre() ? 0 : 1;
    case pravik::OuvertureInstance::impossible:
        qWarning().noquote() << QStringLiteral("Assistant de capture : pas de bus de session, les autres programmes ne "
                                               "pourront pas demander de capture");
        break;
    case pravik::OuvertureInstance::ouverte:
        break;
    }

    capture::RaccourciX11 raccourci;
    capture::PlateauSysteme plateau;
    // On Wayland no program may read the screen itself: the desktop's portal does.
    std::unique_ptr<capture::Ecrans> ecrans;
    if (capture::EcransPortail::sessionWayland())
        ecrans = std::make_unique<capture::EcransPortail>();
    else
        ecrans = std::make_unique<capture::EcransX11>();
    // Whatever the keyboard moves the focus to shows it.
    socleva::FocusRing::install();
    capture::Assistant assistant({raccourci, plateau, demande, *ecrans});
    capture::PanneauxOuverts panneaux;
    QObject::connect(&assistant, &capture::Assistant::annotationDemandee, &panneaux, &capture::PanneauxOuverts::ouvrir);
    // Text recognition and subject lifting are readied once a first
    // annotation panel is opened, not in the tray: the assistant does not
    // hold the recognition engines nor the network until then. The page's
    // engine at once, on one core: loading it is most of a first reading,
    // and "Copier le texte" may be clicked as soon as the panel shows. The
    // regions' engines once the panel is painted; the network only once the
    // engines are ready, which waits for a reading under way: no one waits
    // for it yet, and it would take the cores from the text the user is
    // having read.
    QObject::connect(&assistant, &capture::Assistant::annotationDemandee, &panneaux, [] {
        capture::ReconnaisseurTesseract::chargerPagePartage();
        QTimer::singleShot(pravik::delaiPreparationMs,
                           [] { capture::ReconnaisseurTesseract::preparerPartage(&moteur::preparerDetourage); });
    });
    assistant.lancer();
    // Once the tray icon is asked for: its own window need not wait for the
    // drawing of this icon at every size.
    QApplication::setWindowIcon(pravik::icones::iconeApplication(pravik::icones::Programme::capture, pravik::paletteFramboise()));
    // Once the interface's colours are set: Qt's own dialogs and menus follow the appearance in them.
    socleva::dressQtWidgets();
    return app.exec();
}
