#pragma once

#include <QDBusError>
#include <QString>

#include "engine/fichiers/ResultatFichier.h"
#include "engine/modele/Pravik.h"
#include "PravikCapture/plateforme/AppelPravik.h"

// Handing an annotated capture to the drawing program: the drawing goes as a
// package into the assistant's private folder, where every annotation stays
// an object, and the program is asked over the session bus to open a copy of
// it as a new untitled document. The program is started when it is not
// running.
namespace capture::remisePravik {

// Writes the drawing as a new package "<nom>.pravik" of the private folder;
// returns its path.
moteur::ResultatFichier<QString> ecrirePaquet(const moteur::Pravik& pravik, const QString& nom);

// Asks the drawing program to open a copy of the package at `chemin`. The
// answer (AppelPravik::fini) comes once the program has read it, or with the
// reason it could not. `jeton` names the hand-off: the program opens one
// document per token, so a request it answers too late and the user's retry
// of it make one document.
AppelPravik* demanderOuverture(const QString& chemin, const QString& jeton, QObject* parent);

// What to tell the user when the request failed with `erreur`: the bus's own
// texts are English and technical, they go to the log only.
QString messageEchec(const QDBusError& erreur);

// Removes the package once the program answered: it has read it, or could
// not. Without an answer it may still be reading, and the package stays.
void oublierPaquet(const QString& chemin, const QDBusError& erreur);

}  // namespace capture::remisePravik
