#pragma once

#include <QByteArray>
#include <QString>

namespace pravik {

// A file name on Linux is bytes, not always UTF-8. Qt turns bytes that are
// not UTF-8 into U+FFFD, after which the file cannot be found again. A path
// from the command line or a "file:" URL is therefore carried with each such
// byte as the lone surrogate U+DC80 + byte (never valid text), and turned
// back into the very bytes when the file is opened.
QString cheminDepuisOctets(const QByteArray& octets);
QByteArray octetsDuChemin(const QString& chemin);

// The local path of a "file:" URL, its percent-encoded bytes kept as they
// are; empty when `uri` is no local file URL.
QString cheminDepuisUri(const QString& uri);
// The "file:" URL of a path, the inverse of cheminDepuisUri().
QString uriDuChemin(const QString& chemin);

}  // namespace pravik
