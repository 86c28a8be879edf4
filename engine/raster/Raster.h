#pragma once

#include <QColorSpace>
#include <QImage>
#include <cstdint>
#include <optional>

#include "engine/couleurs/Teinte.h"

namespace moteur {

// The engine's working colour space, Display P3, made once.
const QColorSpace& espaceTravail();

// The one raster format of the engine. Memory order on little-endian machines
// is B, G, R, A; read and write pixels through the accessors below only.
inline constexpr QImage::Format formatMoteur = QImage::Format_ARGB32_Premultiplied;

// A new raster of `format` with every byte 0; sides below 1 become 1. Never
// null: when memory is exhausted it throws std::bad_alloc, which ends the
// program unless a caller (opening a document) can give up on its work.
QImage rasterVierge(std::int64_t largeur, std::int64_t hauteur, QImage::Format format);

// A new raster of `format` whose bytes are left as they come: for a caller
// that writes every pixel before anything reads it, which spares clearing a
// reused buffer. Sides and failure as rasterVierge().
QImage rasterAEcrire(std::int64_t largeur, std::int64_t hauteur, QImage::Format format);

// A private copy of `image` (same size, format and colour space) in a raster
// made as above: unlike QImage::copy(), cheap to touch. Use it before
// writing into an image whose pixels are shared (an undo record, a display
// node), in place of the copy QImage would make on its own.
QImage copieDetachee(const QImage& image);

// A new transparent raster of the engine's format and space. Sides below 1
// become 1. Never null: throws std::bad_alloc as rasterVierge().
QImage contexteBitmap(std::int64_t largeur, std::int64_t hauteur);

// Any image converted to the engine's format and colour space: in place when
// its pixels are not shared (pass a decoded image by std::move), otherwise a
// copy; the same pixels when the image already is in both.
QImage imageMoteur(QImage image);

// One premultiplied pixel, components in R, G, B, A order whatever the memory.
struct Pixel {
    std::uint8_t r = 0, v = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

// Drawing pixel (x, y), y up, of a raster in the engine format: memory row
// H-1-y. No bounds check: callers stay inside.
Pixel lirePixel(const QImage& image, int x, int y);
void ecrirePixel(QImage& image, int x, int y, Pixel p);

// Replaces the pixels of `cible` under `source`, whose bottom-left corner goes
// to drawing pixel (x, y). Both in the engine format; the part outside `cible`
// is left out.
void copierDans(QImage& cible, const QImage& source, int x, int y);
// The same, limited to the drawing pixels `zone` of `cible`.
void copierDans(QImage& cible, const QImage& source, int x, int y, const QRect& zone);
// The sub-raster of a raster in the engine format whose bottom-left corner is
// drawing pixel (x, y); transparent where it lies outside `image`.
QImage extraire(const QImage& image, int x, int y, int largeur, int hauteur);

// Un-premultiplied colour of a pixel; (0, 0, 0, 0) when it is transparent.
Teinte couleurDe(Pixel p);

}  // namespace moteur
