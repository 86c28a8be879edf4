#pragma once

#include <QImage>

#include <vector>

#include "PravikCapture/Texte/LigneLue.h"

namespace capture {

// Reads the text of a picture. The panel calls it on a worker thread; tests
// put a fake in its place.
class Reconnaisseur {
public:
    virtual ~Reconnaisseur() = default;
    // The lines of text in `image` (a drawing's raster: its first row is the
    // top of the drawing), in the recogniser's order, with their boxes in
    // drawing pixels, y up. Empty when nothing is read or reading fails.
    // The picture's resolution is its dots per metre.
    // Safe to call from any thread.
    virtual std::vector<LigneLue> lire(const QImage& image) = 0;
};

}  // namespace capture
