// Reads the text recognition module on first use.
#include "PravikCapture/Texte/MoteurTexte.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace capture {

namespace {

// The module's file: installed, beside the program in the library folder;
// else where the build put it.
QString fichierModule()
{
    const QString programme = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString installe =
        QDir(QFileInfo(programme).absolutePath()).filePath(QStringLiteral(PRAVIK_MODULE_TEXTE_INSTALLE));
    return QFileInfo::exists(installe) ? installe : QStringLiteral(PRAVIK_MODULE_TEXTE_CONSTRUCTION);
}

// The module's entry, read once per process; nothing when it cannot be.
CreerMoteurTexte entreeModule()
{
    static const CreerMoteurTexte entree = [] {
        QLibrary module(fichierModule());
        const auto creer = reinterpret_cast<CreerMoteurTexte>(module.resolve(PRAVIK_ENTREE_MOTEUR_TEXTE));
        if (!creer)
            qWarning("Reconnaissance de texte indisponible : %s", qPrintable(module.errorString()));
        return creer;
    }();
    return entree;
}

}  // namespace

std::unique_ptr<MoteurTexte> nouveauMoteurTexte(const QString& langues)
{
    const CreerMoteurTexte creer = entreeModule();
    return std::unique_ptr<MoteurTexte>(creer ? creer(langues) : nullptr);
}

}  // namespace capture
