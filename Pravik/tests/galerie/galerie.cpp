// galerie-pravik --out DIR: renders each page in the light and the dark
// appearance to DIR/<page>-clair.png and DIR/<page>-sombre.png.
#include "Pages.h"
#include "Planche.h"

#include "SoclevaUI/bureau/QtFrench.h"
#include "SoclevaUI/ressources/Bundle.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    // Numbers and dates as the programs show them ("1 600"), whatever the system's locale.
    socleva::installFrenchLocale();
    QApplication app(argc, argv);
    const std::optional<QDir> sortie = dossierDeSortie(QStringLiteral("galerie-pravik"));
    if (!sortie)
        return 1;
    // The pages' tool settings must neither read nor write the user's preferences.
    QTemporaryDir preferences;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());

    socleva::BundledFonts::registerFonts();
    socleva::VelmoraPolices::inscrire();
    Tokens::neutres() = Tokens::Neutres::velmora();
    socleva::Appearance::shared().setReduceMotion(true);

    int echecs = 0;
    std::vector<PagePravik> pages = pagesPravik();
    for (auto autres : {pagesAccueil, pagesCapture, pagesCalques, pagesFeuilles})
        for (PagePravik& page : autres())
            pages.push_back(std::move(page));
    for (const PagePravik& page : pages)
        for (bool sombre : {false, true}) {
            socleva::Appearance::shared().setDark(sombre);
            std::unique_ptr<QWidget> w(page.construire());
            w->adjustSize();
            w->show();
            QApplication::processEvents();
            if (!enregistrerPage(*w, *sortie, page.nom, sombre))
                ++echecs;
        }
    return echecs ? 1 : 0;
}
