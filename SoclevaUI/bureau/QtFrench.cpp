#include "SoclevaUI/bureau/QtFrench.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <optional>

namespace socleva {

namespace {

// Qt's French catalogue, written as the interface writes French. Qt 6 asks
// for the file dialogs' "Folder", "Drive" and "File" under its icon provider,
// where Debian's catalogue of Qt 6.4 still lacks them: they are looked up
// where Qt 5 asked for them, under the file dialog.
class CatalogueQt : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* contexte, const char* source, const char* precision, int n) const override
    {
        QString texte = QTranslator::translate(contexte, source, precision, n);
        if (texte.isEmpty() && qstrcmp(contexte, "QAbstractFileIconProvider") == 0)
            texte = QTranslator::translate("QFileDialog", source, precision, n);
        // A plain space there lets "?" or ":" begin a line of its own.
        static const QRegularExpression espaceSecable(QStringLiteral("(?<=«) | (?=[?!:;»])"));
        return texte.replace(espaceSecable, QStringLiteral("\u00a0"));
    }
};

std::optional<QByteArray> variable(const char* nom)
{
    return qEnvironmentVariableIsSet(nom) ? std::optional(qgetenv(nom)) : std::nullopt;
}

void remettre(const char* nom, const std::optional<QByteArray>& valeur)
{
    if (valeur)
        qputenv(nom, *valeur);
    else
        qunsetenv(nom);
}

}  // namespace

void installFrenchLocale()
{
    // Qt writes the file dialogs' sizes and dates in the system's locale,
    // which it reads from the environment once: it reads a French one there,
    // and the environment is given back at once, so that the C library and
    // the programs started from here keep the user's.
    const auto toutes = variable("LC_ALL");
    const auto langues = variable("LANGUAGE");
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qunsetenv("LANGUAGE");
    QLocale::system();
    remettre("LC_ALL", toutes);
    remettre("LANGUAGE", langues);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

bool installQtFrench()
{
    // Owned by the application object, which only refers to it.
    auto* catalogue = new CatalogueQt(QCoreApplication::instance());
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (catalogue->load(QStringLiteral("qtbase_fr"), dossier) && QCoreApplication::installTranslator(catalogue))
        return true;
    qWarning().noquote() << QStringLiteral("Textes de Qt en anglais : pas de traduction française dans %1").arg(dossier);
    delete catalogue;
    return false;
}

}  // namespace socleva
