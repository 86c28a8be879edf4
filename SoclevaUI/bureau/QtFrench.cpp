#include "SoclevaUI/bureau/QtFrench.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QTranslator>

namespace socleva {

bool installQtFrench()
{
    // Owned by the application object, which only refers to it.
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (catalogue->load(QStringLiteral("qtbase_fr"), dossier) && QCoreApplication::installTranslator(catalogue))
        return true;
    qWarning().noquote() << QStringLiteral("Textes de Qt en anglais : pas de traduction française dans %1").arg(dossier);
    delete catalogue;
    return false;
}

}  // namespace socleva
