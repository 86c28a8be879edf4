#pragma once

#include <QRgb>
#include <algorithm>

namespace moteur {

// A pixel between the engine's word (B G R A in memory) and PNG's (R G B A):
// the same swap of red and blue both ways.
inline quint32 echangerRougeBleu(quint32 p) { return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16); }

// `n` pixels between those two orders, `convertir` turning each pixel that is
// neither opaque nor transparent. Layers are mostly runs of opaque or empty
// pixels: a run of those is only a swap (or zeros), which the compiler
// vectorises; the arithmetic is kept for the pixels in between.
template <class Convertir>
void convertirPixelsPng(const uchar* de, int n, uchar* vers, Convertir convertir)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "pixels are read as little-endian words");
    const auto* pixels = reinterpret_cast<const quint32*>(de);
    auto* sortie = reinterpret_cast<quint32*>(vers);
    constexpr int paquet = 8;
    int i = 0;
    for (; i + paquet <= n; i += paquet) {
        quint32 tous = ~0u, un = 0;
        for (int k = 0; k < paquet; ++k) {
            tous &= pixels[i + k];
            un |= pixels[i + k];
        }
        if (tous >> 24 == 255) {
            for (int k = 0; k < paquet; ++k)
                sortie[i + k] = echangerRougeBleu(pixels[i + k]);
        } else if (un >> 24 == 0) {
            std::fill_n(sortie + i, paquet, 0u);
        } else {
            for (int k = 0; k < paquet; ++k)
                sortie[i + k] = convertir(pixels[i + k]);
        }
    }
    for (; i < n; ++i)
        sortie[i] = convertir(pixels[i]);
}

}  // namespace moteur
