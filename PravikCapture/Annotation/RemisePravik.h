#pragma once

#include <QDBusPendingCall>
#include <QString>

#include "fichiers/ResultatFichier.h"
#include "modele/Pravik.h"

// Handing an annotated capture to the drawing program: the drawing goes as a
// package into the assistant's private folder, where every annotation stays
// an object, and the program is asked over the session bus to open a copy of
// it as a new untitled document. The bus starts the program when it is not
// running.
namespace remisePravik {

// Writes the drawing as a new package "<nom>.pravik" of the private folder;
// returns its path.
moteur::ResultatFichier<QString> ecrirePaquet(const moteur::Pravik& pravik, const QString& nom);

// Asks the drawing program to open a copy of the package at `chemin`. The
// answer comes once the program has read it, or with the reason it could not.
QDBusPendingCall demanderOuverture(const QString& chemin);

}  // namespace remisePravik
