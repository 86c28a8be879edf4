#include "Pravik/documents/CheminOctets.h"

#include <QUrl>

namespace pravik {

QString cheminDepuisUri(const QString& uri)
{
    const QUrl url(uri);
    if (!url.isLocalFile())
        return {};
    return cheminDepuisOctets(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString uriDuChemin(const QString& chemin)
{
    return QStringLiteral("file://") + QString::fromLatin1(octetsDuChemin(chemin).toPercentEncoding("/"));
}

}  // namespace pravik
