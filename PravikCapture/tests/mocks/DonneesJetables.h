#pragma once

#include <QTemporaryDir>

// A throw-away user data folder ($XDG_DATA_HOME) for as long as it lives, so
// that the recent captures of a test start empty and vanish with it.
class DonneesJetables {
public:
    DonneesJetables() { qputenv("XDG_DATA_HOME", dossier_.path().toUtf8()); }
    ~DonneesJetables() { qunsetenv("XDG_DATA_HOME"); }
    QString chemin() const { return dossier_.path(); }

private:
    QTemporaryDir dossier_;
};
