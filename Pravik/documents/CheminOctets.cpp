#include "Pravik/documents/CheminOctets.h"

#include <QDir>
#include <QUrl>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace pravik {

QString cheminAbsolu(const QString& chemin)
{
    if (chemin.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(chemin);
    const std::unique_ptr<char, decltype(&std::free)> dossier(::get_current_dir_name(), &std::free);
    const QString ici = dossier ? cheminDepuisOctets(dossier.get()) : QDir::currentPath();
    return QDir::cleanPath(ici + QLatin1Char('/') + chemin);
}

QString cheminDepuisUri(const QString& uri)
{
    const QUrl url(uri);
    if (!url.isLocalFile())
        return {};
    return cheminDepuisOctets(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString uriDuChemin(const QString& chemin)
{
    // Escaped as the desktop escapes a file name (GLib's g_filename_to_uri),
    // so that the same file has the same URI in every program's lists.
    return QStringLiteral("file://") + QString::fromLatin1(octetsDuChemin(chemin).toPercentEncoding("/!$&'()*+,=:@"));
}

}  // namespace pravik
