#pragma once

#include <QImage>
#include <cstdint>
#include <optional>

namespace pravik {

// Sides a sheet may have, each on its own, in pixels.
inline constexpr std::int64_t coteFeuilleMin = 1;
inline constexpr std::int64_t coteFeuilleMax = 16000;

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
