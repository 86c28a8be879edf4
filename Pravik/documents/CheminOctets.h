#pragma once

#include <QByteArray>
#include <QString>

#include "engine/fichiers/CheminOctets.h"

namespace pravik {

// Paths are carried byte for byte, whatever their encoding: the engine's
// form, so that a document opens and saves by the very bytes of its name.
using moteur::cheminAffichable;
using moteur::cheminDepuisOctets;
using moteur::etatDuChemin;
using moteur::octetsDuChemin;

// `chemin` made absolute against the current folder and cleaned, its bytes
// and the folder's kept as they are (Qt's QFileInfo loses a relative name
// that is not UTF-8).
QString cheminAbsolu(const QString& chemin);

// The local path of a "file:" URL, its percent-encoded bytes kept as they
// are; empty when `uri` is no local file URL.
QString cheminDepuisUri(const QString& uri);
// The "file:" URL of a path, as the desktop writes it; the inverse of
// cheminDepuisUri().
QString uriDuChemin(const QString& chemin);

}  // namespace pravik
