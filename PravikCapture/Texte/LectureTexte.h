#pragma once

#include <QRectF>
#include <QString>

#include <array>
#include <vector>

#include "PravikCapture/Texte/LigneLue.h"

namespace capture {

// What automatic redaction looks for, in the order tried: e-mail addresses,
// French telephone numbers, payment-card numbers (ICU regular expressions).
const std::array<QString, 3>& motifsSensibles();

// The zones to hide in `lignes`: for each line in order, each pattern in
// order, each match left to right, the box of the words the match falls in,
// grown by `marge` pixels on every side. Overlapping zones are all kept;
// nothing is clamped to the picture. A number split over two lines is not
// found.
std::vector<QRectF> zonesSensibles(const std::vector<LigneLue>& lignes, double marge);

// Sorts lines from the top of the picture down by the bottom edge of their
// box (stable: lines with one bottom edge keep their order).
void ordreDeLecture(std::vector<LigneLue>& lignes);

// The lines' texts in reading order, joined by line feeds.
QString texteLu(std::vector<LigneLue> lignes);

}  // namespace capture
