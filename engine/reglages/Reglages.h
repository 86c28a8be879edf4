#pragma once

#include <QImage>
#include <functional>
#include <optional>

namespace moteur::reglages {

// A colour filter: an image in, an image out. It is called once per bitmap.
using Filtre = std::function<QImage(const QImage&)>;

// Brightness, contrast and saturation from the light-and-colours sliders, each
// −1…1 with 0 meaning no change.
struct Controles {
    double luminosite = 0;  // added to every channel
    double contraste = 1;   // slope around mid-grey
    double saturation = 1;  // 0 grey, 1 unchanged, 2 doubled
    static Controles depuisCurseurs(double lumiere, double contraste, double couleurs);
};

Filtre reglage(double lumiere, double contraste, double couleurs);
Filtre controles(const Controles& c);

// The automatic enhancement chosen once from `base` (the whole drawing),
// absent when the picture needs none.
std::optional<Filtre> ajustementAuto(const QImage& base);

// Runs `filtre` on `image` and returns a raster of the same size in the
// engine's format and colour space; the input when the filter gives nothing.
QImage appliquer(const Filtre& filtre, const QImage& image);

}  // namespace moteur::reglages
