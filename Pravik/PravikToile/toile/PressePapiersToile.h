#pragma once

#include <QImage>
#include <optional>
#include <vector>

#include "engine/objets/Objet.h"

namespace pravik {

class VueToile;

// The chosen objects of a canvas on the clipboard: a copy writes them as the
// program's own record (every property, the pictures of image objects
// included) and as a PNG for other programs; a paste adds them back to any
// drawing.
class PressePapiersToile {
public:
    explicit PressePapiersToile(VueToile& vue);

    // Copies the chosen objects (their record and a PNG of them); whether
    // anything was written.
    bool copier();
    // Adds the objects of a record on the clipboard, chosen, as one step
    // "Coller"; false when the clipboard holds none of this program's objects.
    bool coller();

private:
    // The chosen objects' picture, cropped to them, on transparency; nothing
    // when they cover no pixel or the picture would be too large.
    std::optional<QImage> imageDeLaSelection(const std::vector<moteur::Objet>& objets) const;

    VueToile& vue_;
};

}  // namespace pravik
