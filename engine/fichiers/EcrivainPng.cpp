#include "fichiers/EcrivainPng.h"

#include <QColorSpace>
#include <algorithm>
#include <png.h>

namespace moteur {

namespace {

void ajouter(png_structp png, png_bytep octets, png_size_t taille)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(octets), qsizetype(taille));
}

void vider(png_structp) {}

// The rows of an image as straight-alpha RGBA (R G B A in memory), converted
// a band at a time: a whole converted copy of a large layer would add its
// full size to the memory a save takes.
class LignesRgba {
public:
    explicit LignesRgba(const QImage& image) : image_(image) {}

    // Rows are asked for top to bottom; null when memory runs out.
    const uchar* ligne(int y)
    {
        if (bande_.isNull() || y >= debut_ + bande_.height()) {
            debut_ = y;
            QImage vue(image_.constScanLine(y), image_.width(), std::min(16, image_.height() - y),
                       image_.bytesPerLine(), image_.format());
            vue.setColorTable(image_.colorTable());
            bande_ = vue.convertToFormat(QImage::Format_RGBA8888);
        }
        return bande_.isNull() ? nullptr : bande_.constScanLine(y - debut_);
    }

private:
    const QImage& image_;
    QImage bande_;
    int debut_ = 0;
};

// libpng reports errors by long jump: this function holds no C++ object whose
// destructor the jump could skip.
bool encoder(const QImage& image, LignesRgba* lignes, const QByteArray& profil, CompressionPng compression,
             QByteArray* sortie)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sortie, ajouter, vider);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!profil.isEmpty())
        png_set_iCCP(png, info, "ICC Profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(profil.constData()), png_uint_32(profil.size()));
    if (compression == CompressionPng::rapide) {
        // Row filters and harder deflate levels cost several times the time
        // for a third off the size of typical layers.
        png_set_compression_level(png, 3);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    } else {
        png_set_compression_level(png, 6);
    }
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* ligne = lignes->ligne(y);
        if (!ligne)
            png_error(png, "memoire epuisee");
        png_write_row(png, const_cast<png_bytep>(ligne));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<QByteArray> ecrirePng(const QImage& image, CompressionPng compression)
{
    if (image.isNull())
        return std::nullopt;
    LignesRgba lignes(image);
    QByteArray sortie;
    if (!encoder(image, &lignes, image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray(),
                 compression, &sortie))
        return std::nullopt;
    return sortie;
}

}  // namespace moteur
