#pragma once

#include <QByteArray>
#include <QString>

#include "engine/fichiers/CheminOctets.h"

namespace pravik {

// Paths are carried byte for byte, whatever their encoding: the engine's
// form, so that a document opens and saves by the very bytes of its name.
using moteur::cheminDepuisOctets;
using moteur::octetsDuChemin;

// The local path of a "file:" URL, its percent-encoded bytes kept as they
// are; empty when `uri` is no local file URL.
QString cheminDepuisUri(const QString& uri);
// The "file:" URL of a path, the inverse of cheminDepuisUri().
QString uriDuChemin(const QString& chemin);

}  // namespace pravik
