#pragma once

#include <QImage>
#include <optional>

namespace pravik {

// What the next new untitled document is made of. The home window fills it
// just before it asks for a new document; "New" alone repeats the last size
// and background. Only the image is used once: the document that takes it
// empties it. Touched on the main thread only.
struct ProchaineFeuille {
    double largeur = 1600;
    double hauteur = 1000;
    bool transparent = false;
    std::optional<QImage> image;
};

ProchaineFeuille& prochaineFeuille();

}  // namespace pravik
