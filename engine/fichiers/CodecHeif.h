#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

#include "engine/fichiers/CodecImage.h"

// HEIC through libheif, for the image codec; Qt has no reader or writer of it.
namespace moteur::heif {

// Whether the bytes start like a HEIC file (HEVC pictures in HEIF) libheif
// can decode.
bool reconnait(const QByteArray& donnees);

// The primary image's sides, from the file's boxes only.
std::optional<QSize> taille(const QByteArray& donnees);

// The primary image, with its orientation applied and its colour profile as
// the image's colour space; not yet in the engine format.
ResultatFichier<QImage> decoder(const QByteArray& donnees, const LimitesDecodage& limites);

// The image as HEIC at a quality of 0 to 100, with its colour profile;
// nothing when libheif fails.
std::optional<QByteArray> encoder(const QImage& image, int qualite);

}  // namespace moteur::heif
