#pragma once

#include <QByteArray>
#include <QString>

#include "engine/fichiers/ResultatFichier.h"

// The private folder of the files the assistant hands to other programs: the
// PNG files dragged out of a panel and the packages handed to the drawing
// program. It belongs to the user alone (0700): under $XDG_RUNTIME_DIR when
// the session has one, else a folder of the temporary directory named after
// the user's id, refused when someone else made it or may read it. Files in it
// are never replaced: each takes a name of its own, created exclusively, so
// two outputs within the same second both survive.
namespace capture::dossierCaptures {

// The folder, made when missing; an error when it cannot be made or is not
// private.
moteur::ResultatFichier<QString> dossier();

// Writes `donnees` to a new file "<nom>.<extension>" of the folder
// ("<nom> 2.<extension>" and so on when taken) and returns its path.
moteur::ResultatFichier<QString> ecrireFichier(const QString& nom, const QString& extension, const QByteArray& donnees);

// Reserves a new empty folder "<nom>.<extension>" (same naming), for a
// package to be written in its place, and returns its path.
moteur::ResultatFichier<QString> reserverDossier(const QString& nom, const QString& extension);

}  // namespace capture::dossierCaptures
