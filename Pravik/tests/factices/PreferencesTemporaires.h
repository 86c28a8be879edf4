#pragma once

#include <QSettings>
#include <QTemporaryDir>

namespace pravik {

// Points the program's user settings (QSettings "Tulza"/"Pravik") at a fresh
// folder for as long as it lives, so that tests read and write a real settings
// file without touching the user's.
class PreferencesTemporaires {
public:
    PreferencesTemporaires() { utiliser(dossier_.path()); }
    ~PreferencesTemporaires() { utiliser(QString()); }

    QString dossier() const { return dossier_.path(); }
    QString fichier() const { return dossier_.path() + QStringLiteral("/Tulza/Pravik.conf"); }

    static void utiliser(const QString& chemin)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, chemin);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, chemin);
    }

private:
    QTemporaryDir dossier_;
};

}  // namespace pravik
