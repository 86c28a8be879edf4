#pragma once

#include <QDateTime>
#include <QString>

// The desktop's shared list of recent documents, which file choosers and
// file managers show: the XBEL file "recently-used.xbel" of the user's data
// folder. Noting a document adds it there, or brings it up, under this
// program's name; the entries of other programs stay as they were.
namespace pravik::recentsBureau {

// $XDG_DATA_HOME/recently-used.xbel (~/.local/share by default).
QString fichier();

// Notes `chemin` (a document of type `typeMime`) as used `quand` in the list
// `xbel`, made when missing. False when the list could not be read as one
// (it is then left untouched) or could not be written.
bool noter(const QString& xbel, const QString& chemin, const QString& typeMime, const QDateTime& quand);

}  // namespace pravik::recentsBureau
