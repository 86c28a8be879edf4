// gallery --out DIR: renders each page of the interface pieces in the light
// and the dark appearance to DIR/<page>-clair.png and DIR/<page>-sombre.png.
#include "Planche.h"

#include "SoclevaUI/ressources/Bundle.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

// Builds, shows, captures and deletes each page twice, light then dark. A page that fails is
// counted and the run goes on to the next.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::optional<QDir> sortie = dossierDeSortie(QStringLiteral("gallery"));
    if (!sortie)
        return 1;

    // Fonts and palette come before the pages are built, as a widget may take them at
    // construction.
    socleva::BundledFonts::registerFonts();
    socleva::VelmoraPolices::inscrire();
    // What both programs install at launch: their palette and the neutral preset.
    Tokens::brand() = {"Framboise",     Tokens::RGB(0x4A1838u), Tokens::RGB(0xFCE1EEu),
                       Tokens::RGB(0xE77FB0u), Tokens::RGB(0x262626u), Tokens::RGB(0x313131u),
                       Tokens::RGB(0x1C1C1Cu), Tokens::RGB(0xFDFCFEu, 0.6)};
    Tokens::neutres() = Tokens::Neutres::velmora();
    socleva::Appearance::shared().setReduceMotion(false);

    std::vector<Page> pages = pagesTheme();
    for (auto&& source : {pagesControles(), pagesMascotte(), pagesAnnonces(), pagesChamps()})
        for (const Page& p : source)
            pages.push_back(p);
    int echecs = 0;
    for (const Page& page : pages)
        for (bool sombre : {false, true}) {
            // Set before the page is built, since labels resolve their colour in their constructor
            // function.
            socleva::Appearance::shared().setDark(sombre);
            QWidget* w = page.construire();
            w->adjustSize();
            w->show();
            // Lets pending layout and paint events through before the capture.
            QApplication::processEvents();
            if (page.attente > 0) {
                w->activateWindow();
                QEventLoop boucle;
                // The nested loop keeps the page's timers and animations running meanwhile; an
                // attente of 0.5 gives 500 ms.
                QTimer::singleShot(int(page.attente * 1000), &boucle, &QEventLoop::quit);
                boucle.exec();
            }
            if (!enregistrerPage(*w, *sortie, page.nom, sombre))
                ++echecs;
            delete w;
        }
    // The count itself is not returned: Unix keeps only the low 8 bits of an exit status, so 256
    // failures would read as 0.
    return echecs ? 1 : 0;
}
