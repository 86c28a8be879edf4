// pravik: the drawing program. Opens the files given on the command line
// (packages or images, as paths or file URLs), or a new drawing when there are
// none; tool-request links among them go to the request receiver.
#include <QApplication>
#include <QUrl>

#include "Tokens.h"
#include "documents/ControleurDocuments.h"
#include "requetes/RecepteurRequetes.h"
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
    for (const QString& argument : QApplication::arguments().mid(1)) {
        if (pravik::RecepteurRequetes::estLien(argument))
            pravik::RecepteurRequetes::partage().recevoir(argument);
        else if (const QUrl lien(argument); lien.isLocalFile())
            documents.ouvrir(lien.toLocalFile());
        else
            documents.ouvrir(argument);
    }
    if (documents.fenetres().isEmpty())
        documents.nouveau();
    return app.exec();
}
