#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace moteur {

// A file name on Linux is bytes, not always UTF-8. Qt turns bytes that are
// not UTF-8 into U+FFFD, after which the file cannot be found again. A path
// from the command line, a "file:" URL or a folder listing is therefore
// carried with each such byte as the lone surrogate U+DC80 + byte (never
// valid text), and turned back into the very bytes when the file is opened.
QString cheminDepuisOctets(const QByteArray& octets);
QByteArray octetsDuChemin(const QString& chemin);

// What the system says of the file at `chemin` (links followed), found by
// the very bytes of its name; nothing when there is none or it cannot be
// reached.
std::optional<struct stat> etatDuChemin(const QString& chemin);

// A path or a name carried so, as the desktop shows it (GLib's display name
// of a file name, which the file manager shows): each byte that is not UTF-8
// as U+FFFD. For showing only: the file is not found again by it.
QString cheminAffichable(const QString& chemin);

}  // namespace moteur
