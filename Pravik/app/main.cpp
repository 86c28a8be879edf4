// pravik: the drawing program. Opens the files given on the command line
// (packages or images), or a new drawing when there are none.
#include <QApplication>

#include "Tokens.h"
#include "documents/ControleurDocuments.h"
#include "ressources/Bundle.h"
#include "style/Velmora.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tulza"));
    QApplication::setApplicationName(QStringLiteral("Pravik"));
    QApplication::setDesktopFileName(QStringLiteral("fr.tulza.pravik"));
    Tokens::neutres() = Tokens::Neutres::velmora();
    socleva::BundledFonts::registerFonts();
    VelmoraPolices::inscrire();

    auto& documents = pravik::ControleurDocuments::partage();
    for (const QString& chemin : QApplication::arguments().mid(1))
        documents.ouvrir(chemin);
    if (documents.fenetres().isEmpty())
        documents.nouveau();
    return app.exec();
}
