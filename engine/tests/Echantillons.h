#pragma once

#include <QImage>

// Grey mask samples addressed like engine pixels: drawing pixel (x, y), y up,
// is memory row H-1-y.
namespace moteur {

inline int echantillon(const QImage& gris, int x, int y) { return gris.constScanLine(gris.height() - 1 - y)[x]; }

inline void ecrireEchantillon(QImage& gris, int x, int y, int valeur)
{
    gris.scanLine(gris.height() - 1 - y)[x] = uchar(valeur);
}

}  // namespace moteur
