/*
 * Resolves an entry point in a library loaded at run time, preferring the installed copy to the
 * build's.
 */
#include "engine/socle/Module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace moteur {

QFunctionPointer entreeDeModule(const char* installe, const char* construction, const char* entree, const char* quoi)
{
    const QString programme = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString chemin = QDir(QFileInfo(programme).absolutePath()).filePath(QString::fromUtf8(installe));
    QLibrary module(QFileInfo::exists(chemin) ? chemin : QString::fromUtf8(construction));
    const QFunctionPointer trouvee = module.resolve(entree);
    if (!trouvee)
        qWarning("%s indisponible : %s", quoi, qPrintable(module.errorString()));
    // The pointer outlives `module`: destroying a QLibrary does not unload the library it loaded.
    return trouvee;
}

}  // namespace moteur
