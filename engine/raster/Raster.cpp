#include "engine/raster/Raster.h"

#include <QRgb>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

#include "engine/raster/ReserveGrandsRasters.h"
#include "engine/raster/ReserveTampons.h"

namespace moteur {

const QColorSpace& espaceTravail()
{
    static const QColorSpace espace(QColorSpace::DisplayP3);
    return espace;
}

namespace {

constexpr std::size_t grandeImage = std::size_t(2) << 20;  // from here on, a mapping of its own
constexpr std::size_t ligneDeCache = 64;  // bytes, what mid-sized rasters are aligned to

[[noreturn]] void memoireEpuisee(int l, int h)
{
    qWarning("Mémoire insuffisante pour une image de %d × %d pixels", l, h);
    throw std::bad_alloc();
}

void rendreLaProjection(void* info)
{
    const auto* p = static_cast<ReserveGrandsRasters::Projection*>(info);
    ReserveGrandsRasters::commune().rendre(*p);
    delete p;
}

void rendreALaReserve(void* tampon) { ReserveTampons::commune().rendre(tampon); }

// Mid-sized rasters (an object's image, a band of the view) come from the
// heap from the first on. The C library would map each of them apart until
// the first is freed, and give each mapping back on its own: a zoom that
// replaces two hundred objects' images would unmap them one by one, each
// unmapping interrupting every core the program runs on, 15 ms on the
// interface thread at eight cores. It then settles on the threshold it
// would have set after that first free; rasters from `grandeImage` on have
// mappings of their own anyway.
bool reglerAllocateur()
{
    mallopt(M_MMAP_THRESHOLD, int(grandeImage));
    mallopt(M_TRIM_THRESHOLD, int(2 * grandeImage));
    return true;
}

// A raster of `format`, all zero when `vierge`, otherwise of unspecified
// content. Large rasters have mappings of their own, reused from the reserve
// of large rasters when one of about their size was given back (clearing
// warm memory costs a tenth of faulting in fresh pages), else mapped fresh:
// fresh pages come zeroed and cost nothing until written, so a large raster
// of which only a part is ever drawn stays cheap. They stay on ordinary
// pages: asking for huge pages makes the first touch wait while the kernel
// compacts memory to find them, which on a machine that has run a while
// costs up to seconds for a photo-sized raster, where ordinary pages cost a
// steady 0.5 ms a megabyte. Rasters of
// about a tile's size are reused from the tile reserve; smaller ones come
// from the ordinary heap. Rows are 32-bit aligned, as QImage requires.
QImage raster(std::int64_t largeur, std::int64_t hauteur, QImage::Format format, bool vierge)
{
    [[maybe_unused]] static const bool allocateurRegle = reglerAllocateur();
    const int l = int(std::clamp<std::int64_t>(largeur, 1, INT32_MAX));
    const int h = int(std::clamp<std::int64_t>(hauteur, 1, INT32_MAX));
    const qsizetype ligne = (qsizetype(l) * QImage::toPixelFormat(format).bitsPerPixel() / 8 + 3) & ~qsizetype(3);
    const std::size_t taille = std::size_t(h) * std::size_t(ligne);
    if (taille <= ReserveTampons::taille && taille > ReserveTampons::taille / 2) {
        void* octets = ReserveTampons::commune().prendre(vierge);
        return QImage(static_cast<uchar*>(octets), l, h, ligne, format, rendreALaReserve, octets);
    }
    if (taille < grandeImage) {
        // Zeros are written here rather than left to calloc: fresh pages that
        // calloc hands over untouched get the shared zero page at the first
        // read of a blend, then fault again at its write, flushing the TLB of
        // every core the program runs on. From aligned_alloc, as the compiler
        // turns malloc and memset back into calloc.
        void* octets = std::aligned_alloc(ligneDeCache, (taille + ligneDeCache - 1) & ~(ligneDeCache - 1));
        if (!octets)
            memoireEpuisee(l, h);
        if (vierge)
            std::memset(octets, 0, taille);
        return QImage(static_cast<uchar*>(octets), l, h, ligne, format, std::free, octets);
    }
    const ReserveGrandsRasters::Projection projection = ReserveGrandsRasters::commune().prendre(taille, vierge);
    if (!projection.octets)
        memoireEpuisee(l, h);
    return QImage(static_cast<uchar*>(projection.octets), l, h, ligne, format, rendreLaProjection,
                  new ReserveGrandsRasters::Projection(projection));
}

}  // namespace

QImage rasterVierge(std::int64_t largeur, std::int64_t hauteur, QImage::Format format)
{
    return raster(largeur, hauteur, format, true);
}

QImage rasterAEcrire(std::int64_t largeur, std::int64_t hauteur, QImage::Format format)
{
    return raster(largeur, hauteur, format, false);
}

QImage copieDetachee(const QImage& image)
{
    if (image.isNull())
        return image;
    QImage copie = rasterAEcrire(image.width(), image.height(), image.format());
    // Rows are walked from the first one's address, as in copierDans().
    const qsizetype pasSource = image.bytesPerLine(), pasCopie = copie.bytesPerLine();
    const std::size_t octets = std::size_t(std::min(pasSource, pasCopie));
    const uchar* de = image.constBits();
    uchar* vers = copie.bits();
    for (int y = 0; y < image.height(); ++y, de += pasSource, vers += pasCopie)
        std::memcpy(vers, de, octets);
    copie.setColorSpace(image.colorSpace());
    copie.setDevicePixelRatio(image.devicePixelRatio());
    return copie;
}

QImage contexteBitmap(std::int64_t largeur, std::int64_t hauteur)
{
    QImage image = rasterVierge(largeur, hauteur, formatMoteur);
    image.setColorSpace(espaceTravail());
    return image;
}

QImage imageMoteur(QImage image)
{
    if (image.isNull())
        return image;
    // Converted in place when the pixels are not shared (a decoded file):
    // no second picture-sized buffer.
    if (image.format() != formatMoteur)
        image.convertTo(formatMoteur);
    // Untagged images are taken as sRGB, the common case for files and screens.
    if (!image.colorSpace().isValid())
        image.setColorSpace(QColorSpace::SRgb);
    if (image.colorSpace() != espaceTravail())
        image.convertToColorSpace(espaceTravail());
    return image;
}

Pixel lirePixel(const QImage& image, int x, int y)
{
    const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1 - y));
    const QRgb c = ligne[x];
    return {std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c)), std::uint8_t(qAlpha(c))};
}

void ecrirePixel(QImage& image, int x, int y, Pixel p)
{
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(image.height() - 1 - y));
    ligne[x] = qRgba(p.r, p.v, p.b, p.a);
}

void copierDans(QImage& cible, const QImage& source, int x, int y)
{
    copierDans(cible, source, x, y, QRect(x, y, source.width(), source.height()));
}

void copierDans(QImage& cible, const QImage& source, int x, int y, const QRect& zone)
{
    const int x0 = std::max({x, 0, zone.x()}), x1 = std::min({x + source.width(), cible.width(), zone.x() + zone.width()});
    const int y0 = std::max({y, 0, zone.y()}), y1 = std::min({y + source.height(), cible.height(), zone.y() + zone.height()});
    if (x1 <= x0 || y1 <= y0)
        return;
    // Rows are walked from their first pixel's address: asking the images
    // for each row costs more than copying a short one.
    const std::size_t octets = std::size_t(x1 - x0) * 4;
    const qsizetype pasSource = source.bytesPerLine(), pasCible = cible.bytesPerLine();
    const uchar* de = source.constBits() + (source.height() - 1 - (y0 - y)) * pasSource + std::size_t(x0 - x) * 4;
    uchar* vers = cible.bits() + (cible.height() - 1 - y0) * pasCible + std::size_t(x0) * 4;
    for (int yy = y0; yy < y1; ++yy, de -= pasSource, vers -= pasCible)
        std::memcpy(vers, de, octets);
}

QImage extraire(const QImage& image, int x, int y, int largeur, int hauteur)
{
    QImage partie = raster(largeur, hauteur, image.format(), true);
    partie.setColorSpace(image.colorSpace());
    copierDans(partie, image, -x, -y);
    return partie;
}

Teinte couleurDe(Pixel p)
{
    if (p.a == 0)
        return {0, 0, 0, 0};
    const double alpha = p.a / 255.0;
    return {p.r / 255.0 / alpha, p.v / 255.0 / alpha, p.b / 255.0 / alpha, alpha};
}

}  // namespace moteur
