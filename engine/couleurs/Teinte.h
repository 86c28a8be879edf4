#pragma once

#include <QColor>

namespace moteur {

// A colour as four non-linear Display P3 components, alpha not premultiplied.
// Stored exactly as given: never clamped nor rounded.
struct Teinte {
    double r = 0;
    double v = 0;
    double b = 0;
    double a = 0;

    bool operator==(const Teinte&) const = default;

    // The raw components as a QColor, for painting into engine rasters (which
    // are Display P3 already, so no conversion happens here).
    QColor versQColor() const { return QColor::fromRgbF(float(r), float(v), float(b), float(a)); }
};

}  // namespace moteur
