#pragma once

#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>

namespace pravik {

// Points the program's user settings (QSettings "Tulza"/"Pravik") and the
// user's data folder ($XDG_DATA_HOME, where the desktop's recent documents
// are listed) at a fresh folder for as long as it lives, so that tests read
// and write real files without touching the user's.
class PreferencesTemporaires {
public:
    PreferencesTemporaires() : donnees_(qgetenv("XDG_DATA_HOME")), donneesDefinies_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        utiliser(dossier_.path());
        qputenv("XDG_DATA_HOME", donnees().toUtf8());
    }
    ~PreferencesTemporaires()
    {
        utiliser(QString());
        if (donneesDefinies_)
            qputenv("XDG_DATA_HOME", donnees_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    QString dossier() const { return dossier_.path(); }
    QString fichier() const { return dossier_.path() + QStringLiteral("/Tulza/Pravik.conf"); }
    QString donnees() const { return dossier_.path() + QStringLiteral("/donnees"); }

    static void utiliser(const QString& chemin)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, chemin);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, chemin);
    }

private:
    QTemporaryDir dossier_;
    QByteArray donnees_;
    bool donneesDefinies_;
};

}  // namespace pravik
