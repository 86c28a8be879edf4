#pragma once

#include <QColor>
#include <QHashFunctions>

#include "engine/json/Json.h"

namespace moteur {

// A colour as four non-linear Display P3 components, alpha not premultiplied.
// Stored exactly as given: never clamped nor rounded.
struct Teinte {
    double r = 0;
    double v = 0;
    double b = 0;
    double a = 0;

    bool operator==(const Teinte&) const = default;

    // A colour from outside the engine (a colour dialog, the interface), whose
    // components are sRGB, matched to Display P3. An invalid colour gives opaque
    // black, as the reverse conversion does.
    static Teinte depuis(const QColor& srgb);

    // The colour matched back to sRGB, for the interface (swatches, the colour
    // dialog); components outside sRGB are clamped.
    QColor versSrgb() const;

    // The raw components as a QColor, for painting into engine rasters (which
    // are Display P3 already, so no conversion happens here).
    QColor versQColor() const { return QColor::fromRgbF(float(r), float(v), float(b), float(a)); }

    Teinte avec(double alpha) const { return {r, v, b, alpha}; }

    static constexpr Teinte noir() { return {0.1, 0.1, 0.12, 1}; }
    static constexpr Teinte blanc() { return {1, 1, 1, 1}; }
    static const Teinte& rouge();  // sRGB (0.96, 0.26, 0.27) in Display P3
    static const Teinte& jaune();  // sRGB (1.0, 0.85, 0.10) in Display P3

    // The record {"r", "v", "b", "a"}: all four required on reading, other keys
    // ignored.
    static Teinte lire(LecteurJson&& lecteur);
    void ecrire(EcrivainJson& ecrivain) const;
};

inline size_t qHash(const Teinte& t, size_t graine = 0) { return qHashMulti(graine, t.r, t.v, t.b, t.a); }

}  // namespace moteur
