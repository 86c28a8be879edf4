#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>
#include <optional>
#include <vector>

namespace moteur {

// How hard the PNG writer works on size. Both are lossless.
enum class CompressionPng {
    rapide,   // package layers: saving a large drawing must stay quick
    compacte  // exported files: smaller, a few times slower
};

// A picture handed to the PNG writer a row at a time, so that it never has
// to exist whole in one buffer. `ligne(y, rgba)` writes row y as `largeur`
// straight-alpha pixels, R G B A in memory; it answers false when it cannot
// (memory running out), which fails the write. The writer asks for rows in
// any order, from several threads at once. The reader (LecteurPng.h) hands
// rows the other way through the same form.
struct LignesPng {
    int largeur = 0;
    int hauteur = 0;
    QByteArray profil;  // ICC colour profile; none when empty
    std::function<bool(int y, uchar* rgba)> ligne;
};

// The picture as 8-bit RGBA PNG with its colour profile; nothing when the
// writer fails.
std::optional<QByteArray> ecrirePng(const LignesPng& lignes, CompressionPng compression);
std::optional<QByteArray> ecrirePng(const QImage& image, CompressionPng compression);

// Several pictures written quickly at once (`CompressionPng::rapide`), every
// core compressing pieces of any of them: the time is that of the whole
// work shared out, not that of the largest picture.
std::vector<std::optional<QByteArray>> ecrirePngs(const std::vector<LignesPng>& images);

// The rows of an image in any format, with its colour profile. The image is
// shared, not copied; a null image gives no rows.
LignesPng lignesDe(const QImage& image);

// `n` pixels of the engine format (premultiplied ARGB32) as straight RGBA
// bytes, rounded exactly as Qt converts them.
void versRgba(const uchar* premultiplies, int n, uchar* rgba);

}  // namespace moteur
