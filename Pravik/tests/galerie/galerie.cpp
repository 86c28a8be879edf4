// galerie-pravik --out DIR: renders each page in the light and the dark
// appearance to DIR/<page>-clair.png and DIR/<page>-sombre.png.
#include "Pages.h"

#include "ressources/Bundle.h"
#include "style/Velmora.h"
#include "theme/Appearance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({"out", "Dossier des images.", "DIR", "galerie-pravik"});
    options.process(app);
    const QDir sortie(options.value("out"));
    if (!QDir().mkpath(sortie.path())) {
        QTextStream(stderr) << "impossible de créer " << sortie.path() << "\n";
        return 1;
    }
    // The pages' tool settings must neither read nor write the user's preferences.
    QTemporaryDir preferences;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());

    socleva::BundledFonts::registerFonts();
    VelmoraPolices::inscrire();
    Tokens::neutres() = Tokens::Neutres::velmora();
    socleva::Appearance::shared().setReduceMotion(true);

    int echecs = 0;
    for (const PagePravik& page : pagesPravik())
        for (bool sombre : {false, true}) {
            socleva::Appearance::shared().setDark(sombre);
            std::unique_ptr<QWidget> w(page.construire());
            w->adjustSize();
            w->show();
            QApplication::processEvents();
            const QString fichier = sortie.filePath(page.nom + (sombre ? "-sombre.png" : "-clair.png"));
            if (!w->grab().save(fichier)) {
                QTextStream(stderr) << "échec de l’écriture de " << fichier << "\n";
                ++echecs;
            }
        }
    return echecs ? 1 : 0;
}
