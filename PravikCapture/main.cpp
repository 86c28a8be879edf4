// pravik-capture: the capture assistant in the tray. One instance per session:
// a second launch asks the running one for a capture and exits.
#include "Annotation/PanneauxOuverts.h"
#include "focus/FocusRing.h"
#include "main/Assistant.h"
#include "plateforme/DemandeCaptureDBus.h"
#include "plateforme/EcransPortail.h"
#include "plateforme/EcransX11.h"
#include "plateforme/PlateauSysteme.h"
#include "plateforme/RaccourciX11.h"

#include <QApplication>
#include <QDebug>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tulza"));
    QApplication::setApplicationName(QStringLiteral("Pravik"));
    QApplication::setDesktopFileName(QStringLiteral("fr.tulza.pravik.capture"));

    DemandeCaptureDBus demande;
    switch (demande.ouvrir()) {
    case DemandeCapture::Ouverture::dejaOuverte:
        return demande.transmettre() ? 0 : 1;
    case DemandeCapture::Ouverture::impossible:
        qWarning().noquote() << QStringLiteral("Assistant de capture : pas de bus de session, les autres programmes ne "
                                               "pourront pas demander de capture");
        break;
    case DemandeCapture::Ouverture::ouverte:
        break;
    }

    RaccourciX11 raccourci;
    PlateauSysteme plateau;
    // On Wayland no program may read the screen itself: the desktop's portal does.
    std::unique_ptr<Ecrans> ecrans;
    if (EcransPortail::sessionWayland())
        ecrans = std::make_unique<EcransPortail>();
    else
        ecrans = std::make_unique<EcransX11>();
    // Whatever the keyboard moves the focus to shows it.
    socleva::FocusRing::install();
    Assistant assistant({raccourci, plateau, demande, *ecrans});
    PanneauxOuverts panneaux;
    QObject::connect(&assistant, &Assistant::annotationDemandee, &panneaux, &PanneauxOuverts::ouvrir);
    assistant.lancer();
    return app.exec();
}
