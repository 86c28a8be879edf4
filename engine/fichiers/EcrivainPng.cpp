#include "fichiers/EcrivainPng.h"

#include <QColorSpace>
#include <QRgb>
#include <algorithm>
#include <png.h>
#include <vector>

#include "fichiers/PixelsPng.h"
#include "raster/Raster.h"

namespace moteur {

namespace {

void ajouter(png_structp png, png_bytep octets, png_size_t taille)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(octets), qsizetype(taille));
}

void vider(png_structp) {}

// The rows of an image in any format as straight RGBA, converted a band at a
// time: a whole converted copy of a large image would add its full size to
// the memory a write takes.
class BandesRgba {
public:
    explicit BandesRgba(const QImage& image) : image_(image) {}

    bool ligne(int y, uchar* rgba)
    {
        if (bande_.isNull() || y >= debut_ + bande_.height()) {
            debut_ = y;
            QImage vue(image_.constScanLine(y), image_.width(), std::min(16, image_.height() - y),
                       image_.bytesPerLine(), image_.format());
            vue.setColorTable(image_.colorTable());
            bande_ = vue.convertToFormat(QImage::Format_RGBA8888);
            if (bande_.isNull())
                return false;
        }
        std::copy_n(bande_.constScanLine(y - debut_), std::size_t(image_.width()) * 4, rgba);
        return true;
    }

private:
    QImage image_;
    QImage bande_;
    int debut_ = 0;
};

// libpng reports errors by long jump: this function holds no C++ object whose
// destructor the jump could skip. `rangee` holds one row of the picture.
bool encoder(const LignesPng* lignes, CompressionPng compression, uchar* rangee, QByteArray* sortie)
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
    png_set_IHDR(png, info, png_uint_32(lignes->largeur), png_uint_32(lignes->hauteur), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!lignes->profil.isEmpty())
        png_set_iCCP(png, info, "ICC Profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(lignes->profil.constData()), png_uint_32(lignes->profil.size()));
    if (compression == CompressionPng::rapide) {
        // Row filters and harder deflate levels cost several times the time
        // for a third off the size of typical layers.
        png_set_compression_level(png, 3);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    } else {
        png_set_compression_level(png, 6);
    }
    png_write_info(png, info);
    for (int y = 0; y < lignes->hauteur; ++y) {
        if (!lignes->ligne(y, rangee))
            png_error(png, "memoire epuisee");
        png_write_row(png, rangee);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void versRgba(const uchar* premultiplies, int n, uchar* rgba)
{
    convertirPixelsPng(premultiplies, n, rgba, [](QRgb p) { return echangerRougeBleu(qUnpremultiply(p)); });
}

std::optional<QByteArray> ecrirePng(const LignesPng& lignes, CompressionPng compression)
{
    if (lignes.largeur < 1 || lignes.hauteur < 1)
        return std::nullopt;
    std::vector<uchar> rangee(std::size_t(lignes.largeur) * 4);
    QByteArray sortie;
    if (!encoder(&lignes, compression, rangee.data(), &sortie))
        return std::nullopt;
    return sortie;
}

LignesPng lignesDe(const QImage& image)
{
    if (image.isNull())
        return {};
    LignesPng lignes{image.width(), image.height(),
                     image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray(), {}};
    if (image.format() == formatMoteur) {
        lignes.ligne = [image](int y, uchar* rgba) {
            versRgba(image.constScanLine(y), image.width(), rgba);
            return true;
        };
    } else {
        lignes.ligne = [bandes = std::make_shared<BandesRgba>(image)](int y, uchar* rgba) {
            return bandes->ligne(y, rgba);
        };
    }
    return lignes;
}

std::optional<QByteArray> ecrirePng(const QImage& image, CompressionPng compression)
{
    return ecrirePng(lignesDe(image), compression);
}

}  // namespace moteur
