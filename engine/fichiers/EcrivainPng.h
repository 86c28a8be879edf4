#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace moteur {

// How hard the PNG writer works on size. Both are lossless.
enum class CompressionPng {
    rapide,   // package layers: saving a large drawing must stay quick
    compacte  // exported files: smaller, a few times slower
};

// The image as 8-bit RGBA PNG (straight alpha), with its colour profile;
// nothing when the writer fails.
std::optional<QByteArray> ecrirePng(const QImage& image, CompressionPng compression);

}  // namespace moteur
