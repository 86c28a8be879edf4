/*
 * Matches colours between the interface's sRGB and the engine's working space; the JSON record
 * holds the working-space components as they are, with no conversion either way.
 */
#include "engine/couleurs/Teinte.h"

#include <QColorSpace>
#include <QColorTransform>

#include "engine/raster/Raster.h"

namespace moteur {

Teinte Teinte::depuis(const QColor& srgb)
{
    if (!srgb.isValid())
        return {0, 0, 0, 1};
    // Built on the first call and kept, so later calls only map.
    static const QColorTransform versP3 = QColorSpace(QColorSpace::SRgb).transformationToColorSpace(espaceTravail());
    // Extended RGB holds floats that may leave 0 to 1.
    const QColor p3 = versP3.map(srgb.toExtendedRgb());
    return {p3.redF(), p3.greenF(), p3.blueF(), srgb.alphaF()};
}

QColor Teinte::versSrgb() const
{
    static const QColorTransform versSrgb = espaceTravail().transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
    const QColor srgb = versSrgb.map(QColor::fromRgbF(float(r), float(v), float(b), float(a)).toExtendedRgb());
    return srgb.toRgb();
}

const Teinte& Teinte::rouge()
{
    // `fromRgbF` defaults alpha to 1, so the shared colour is opaque.
    static const Teinte teinte = depuis(QColor::fromRgbF(0.96f, 0.26f, 0.27f));
    return teinte;
}

const Teinte& Teinte::jaune()
{
    static const Teinte teinte = depuis(QColor::fromRgbF(1.0f, 0.85f, 0.10f));
    return teinte;
}

Teinte Teinte::lire(LecteurJson&& lecteur)
{
    return {lecteur.nombre("r"), lecteur.nombre("v"), lecteur.nombre("b"), lecteur.nombre("a")};
}

void Teinte::ecrire(EcrivainJson& ecrivain) const
{
    // These keys must match those `lire` requires, or written records could not be read back.
    ecrivain.nombre("r", r);
    ecrivain.nombre("v", v);
    ecrivain.nombre("b", b);
    ecrivain.nombre("a", a);
}

}  // namespace moteur
