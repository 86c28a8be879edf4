#pragma once

#include <QColorTransform>
#include <QImage>
#include <QRect>
#include <atomic>
#include <cstdint>
#include <memory>

namespace pravik {

// A colour conversion of the canvas's opaque display image (Format_RGB32),
// byte for byte as QImage::applyColorTransform makes it, which converts each
// pixel on its own colour alone; but the colours met are remembered, since a
// drawing's repaints are mostly of a few (the sheet, the surround, flat
// paint), each converted once instead of at every repaint. Where a row holds
// more new colours than known ones (a photo), the rest of the area is
// converted directly. Safe to use from several threads at once.
class ConversionEcran {
public:
    explicit ConversionEcran(QColorTransform transformation);

    // Converts `zone` of `image`, in place.
    void convertir(QImage& image, const QRect& zone) const;

private:
    void convertirDirectement(QRgb* pixels, int largeur, int hauteur, qsizetype octetsParLigne) const;

    static constexpr int bitsMemoire = 16;
    QColorTransform transformation_;
    // Colour and its conversion in one word (colour high), opaque colours
    // only: a word of zero holds nothing. Collisions replace each other.
    std::unique_ptr<std::atomic<std::uint64_t>[]> memoire_;
};

}  // namespace pravik
