#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/fichiers/EcrivainPng.h"
#include "engine/fichiers/ResultatFichier.h"
#include "engine/paquet/Enveloppe.h"

namespace moteur {

// Image types the system writes, named by their MIME types.
namespace typesImage {
inline const QString png = QStringLiteral("image/png");
inline const QString jpeg = QStringLiteral("image/jpeg");
inline const QString heic = QStringLiteral("image/heic");
inline const QString tiff = QStringLiteral("image/tiff");
}  // namespace typesImage

// The lossy-compression quality every caller passes.
inline constexpr double qualiteImage = 0.9;

// How large an image the decoder agrees to allocate. Checked against the
// file's header before any pixel is decoded, so a hostile or damaged header
// never makes the program allocate gigabytes.
struct LimitesDecodage {
    int coteMax = 65535;
    // 2^28 pixels: 1 GiB in the engine format, a 16-bit decode twice that.
    std::int64_t pixelsMax = std::int64_t(1) << 28;
    // A whole document, counted before anything of it is made: every paint
    // layer holds the drawing's full size in 256-pixel tiles, every picture
    // its own size. 2^30 pixels: 4 GiB in the engine format.
    std::int64_t pixelsEnTout = std::int64_t(1) << 30;
    std::int64_t elementsMax = 65536;

    // The error that refuses an image of these sides, if any: sides below 1
    // are a damaged header, sides past the limits too large to open.
    std::optional<ErreurFichier> refuser(std::int64_t largeur, std::int64_t hauteur) const;
    // The same for the sides of a document, worded for it: `document` is
    // how the message names it, at the start of a sentence.
    std::optional<ErreurFichier> refuserDocument(std::int64_t largeur, std::int64_t hauteur,
                                                 const QString& document) const;
};

// The codec between image bytes and in-memory images. Reads PNG, JPEG, HEIC,
// TIFF, GIF, BMP and WebP; writes PNG, JPEG, HEIC and TIFF, keeping colour
// profiles both ways. No state: every call may run on any thread.
struct CodecImage {
    // The first image (first frame, first page) of the bytes, turned upright
    // by its orientation tag and converted to the engine format and space.
    // Fails with lectureCorrompue for bytes that are not a readable image of
    // those formats, lectureTropGrande past the limits.
    static ResultatFichier<QImage> image(const QByteArray& donnees, const LimitesDecodage& limites = {});

    // image() for a thumbnail: read at about the smallest size that covers
    // `couvrir` whichever way the picture is turned, where the format's reader
    // scales while decoding (JPEG: a 24 Mpx photo costs a sixty-fourth of the
    // memory and a fraction of the work); other formats are decoded whole.
    // The default limits hold, against the sides the header announces. The
    // caller scales the result to its exact size.
    static ResultatFichier<QImage> apercu(const QByteArray& donnees, QSize couvrir);
    // Whether apercu() of the bytes costs a fraction of image(): their
    // reader decodes at the reduced size itself (JPEG).
    static bool apercuRapide(const QByteArray& donnees);

    // The sides the bytes' header announces, read without decoding any
    // pixel; nothing for bytes image() would not read.
    static std::optional<QSize> taille(const QByteArray& donnees);

    // The format among those image() reads that the first bytes of a file
    // show (its signature lies in them): Qt's reader name ("png", "jpeg",
    // "gif", "bmp", "tiff", "webp") or "heic"; nothing for bytes of none, so
    // that such a file is refused without reading the rest of it.
    static std::optional<QByteArray> format(const QByteArray& debut);

    // The image encoded as `type` (one of typesImage). The quality in 0...1
    // is used by the lossy formats only (JPEG, HEIC). Fails with
    // ecritureInconnue for any other type or when the writer fails.
    static ResultatFichier<QByteArray> encoder(const QImage& image, const QString& type, double qualite);

    // encoder() with the PNG type and the system's quality.
    static ResultatFichier<QByteArray> png(const QImage& image);

    // A folder of one PNG per image, named by the identifier's upper-case
    // canonical text followed by ".png". The first failure ends the call.
    static ResultatFichier<Enveloppe> dossierPNG(const QHash<QUuid, QImage>& images);
    // The same folder from pictures given a row at a time: `lignes(i)` gives
    // the rows of the picture named `ids[i]`.
    static ResultatFichier<Enveloppe> dossierPNG(const std::vector<QUuid>& ids,
                                                 const std::function<LignesPng(std::size_t)>& lignes);
};

}  // namespace moteur
