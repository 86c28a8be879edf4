#pragma once

#include <QLoggingCategory>
#include <QString>

class QFileDevice;

namespace moteur {

Q_DECLARE_LOGGING_CATEGORY(journalFichiers)

// Which way a file was used when it failed, for the wording of its cause.
enum class Acces { lecture, ecriture };

// Why a file could not be read or written, said in French for the end of a
// message: "le disque est plein", "vous n’avez pas le droit d’écrire ici".
// The system's own text (English, technical) goes to the log only, with the
// path. Both programs word every file error with these.
QString causeFichier(int codeErreur, Acces acces, const QString& chemin);
// The same for a Qt file or save file that failed: Qt keeps the system's
// text, not its code, so the code is found again from that text.
QString causeFichier(const QFileDevice& fichier, Acces acces);

// A file name short enough for a message: a name from outside can be of
// any length, and a label that holds megabytes freezes the interface. Long
// names keep their start and end around an ellipsis.
QString nomRaccourci(const QString& nom);
// The name shortened so, shown as the desktop shows it (cheminAffichable()):
// what a message says of a file.
QString nomAffichable(const QString& nom);

}  // namespace moteur
