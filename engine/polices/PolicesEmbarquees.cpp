/*
 * Loads each .ttf found under a Qt resource folder into the application's font database.
 */
#include "engine/polices/PolicesEmbarquees.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QtGlobal>

namespace moteur {

void enregistrerPolices()
{
    // Initialising a local static makes concurrent first callers wait until the loop ends.
    static const bool faites = [] {
        QDirIterator fichiers(QStringLiteral(":/moteur/polices"), {QStringLiteral("*.ttf")}, QDir::Files,
                              QDirIterator::Subdirectories);
        while (fichiers.hasNext()) {
            const QString chemin = fichiers.next();
            // A failed file is logged and skipped, never retried.
            if (QFontDatabase::addApplicationFont(chemin) < 0)
                qWarning("Police embarquée illisible : %s", qPrintable(chemin));
        }
        return true;
    }();
    Q_UNUSED(faites);
}

}  // namespace moteur
