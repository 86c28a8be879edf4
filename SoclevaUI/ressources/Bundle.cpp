/*
 * Reaches the compiled-in resources: interface texts, file lists and fonts. The texts and the
 * library's fonts are looked up under the folder that socleva() finds, and an absent folder or
 * file yields a fallback or an empty list.
 */
#include "SoclevaUI/ressources/Bundle.h"

#include <QFile>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace socleva {

namespace {
Q_LOGGING_CATEGORY(journal, "socleva.ressources")
}

QDir Bundle::ouvrir(const QString& nom)
{
    QDir d(QStringLiteral(":/%1.bundle").arg(nom));
    if (!d.exists())
        qCWarning(journal) << "unable to find bundle named" << nom;
    return d;
}

const QDir& Bundle::socleva()
{
    static const QDir dossier = ouvrir(QStringLiteral("Socleva_SoclevaUI"));
    return dossier;
}

QString Bundle::localized(const QString& cle)
{
    // Read on the first call and kept. A missing file or invalid JSON leaves the table empty, so
    // each key then comes back as its own text.
    static const QJsonObject table = [] {
        QFile f(socleva().filePath(QStringLiteral("Localisable.json")));
        if (!f.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(f.readAll()).object();
    }();
    return table.value(cle).toString(cle);
}

QStringList Bundle::fichiers(const QDir& dossier, const QString& extension)
{
    if (!dossier.exists())
        return {};
    QStringList chemins;
    // Sorted by name, which keeps the order of registration the same from run to run.
    const auto noms = dossier.entryList({QStringLiteral("*.") + extension}, QDir::Files, QDir::Name);
    for (const QString& nom : noms)
        chemins << dossier.filePath(nom);
    return chemins;
}

int enregistrerPolices(const QStringList& fichiers)
{
    int acceptes = 0;
    // addApplicationFont returns -1 for a font it cannot load, and 0 is a valid id.
    for (const QString& f : fichiers)
        if (QFontDatabase::addApplicationFont(f) >= 0)
            ++acceptes;
    return acceptes;
}

void BundledFonts::registerFonts()
{
    QStringList tous = Bundle::fichiers(QDir(Bundle::socleva().filePath(QStringLiteral("Fonts"))),
                                        QStringLiteral("ttf"));
    tous += Bundle::fichiers(QDir(QStringLiteral(":/")), QStringLiteral("ttf"));
    enregistrerPolices(tous);
}

}  // namespace socleva
