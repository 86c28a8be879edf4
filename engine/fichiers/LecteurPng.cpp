#include "fichiers/LecteurPng.h"

#include <QColorSpace>
#include <QRgb>
#include <cstring>
#include <png.h>
#include <vector>

#include "fichiers/PixelsPng.h"

namespace moteur {

namespace {

struct Lecture {
    const uchar* octets;
    std::size_t reste;
};

void lireOctets(png_structp png, png_bytep vers, png_size_t taille)
{
    auto* lecture = static_cast<Lecture*>(png_get_io_ptr(png));
    if (taille > lecture->reste)
        png_error(png, "donnees tronquees");
    std::memcpy(vers, lecture->octets, taille);
    lecture->octets += taille;
    lecture->reste -= taille;
}

// Damaged files are an expected outcome, told by the result: libpng's own
// messages would only clutter the terminal.
[[noreturn]] void echec(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void avertissement(png_structp, png_const_charp) {}

// Whether the header read so far announces the form `lignes` asks for.
// Colour chunks other than the profile (sRGB, gAMA, cHRM) would be weighed
// by Qt's reader against the profile: such files are left to it.
bool formeAttendue(png_structp png, png_infop info, const LignesPng& lignes)
{
    png_charp nom = nullptr;
    int compression = 0;
    png_bytep profil = nullptr;
    png_uint_32 longueur = 0;
    if (png_get_image_width(png, info) != png_uint_32(lignes.largeur)
        || png_get_image_height(png, info) != png_uint_32(lignes.hauteur) || png_get_bit_depth(png, info) != 8
        || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB_ALPHA
        || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE
        || png_get_valid(png, info, PNG_INFO_sRGB | PNG_INFO_gAMA | PNG_INFO_cHRM)
        || !png_get_iCCP(png, info, &nom, &compression, &profil, &longueur))
        return false;
    const QByteArray duFichier = QByteArray::fromRawData(reinterpret_cast<const char*>(profil), qsizetype(longueur));
    return duFichier == lignes.profil
           || QColorSpace::fromIccProfile(duFichier) == QColorSpace::fromIccProfile(lignes.profil);
}

// libpng reports errors by long jump: this function holds no C++ object whose
// destructor the jump could skip. `rangee` holds one row of the picture.
bool decoder(const QByteArray* donnees, const LignesPng* lignes, uchar* rangee)
{
    Lecture lecture{reinterpret_cast<const uchar*>(donnees->constData()), std::size_t(donnees->size())};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, echec, avertissement);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &lecture, lireOctets);
    png_read_info(png, info);
    if (!formeAttendue(png, info, *lignes)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (int y = 0; y < lignes->hauteur; ++y) {
        png_read_row(png, rangee, nullptr);
        if (!lignes->ligne(y, rangee))
            png_error(png, "memoire epuisee");
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool morceauxPngEntiers(const QByteArray& donnees)
{
    constexpr qsizetype signature = 8, enTeteEtCrc = 12;
    qsizetype position = signature;
    while (position + enTeteEtCrc <= donnees.size()) {
        const auto* octets = reinterpret_cast<const uchar*>(donnees.constData() + position);
        const quint32 longueur = quint32(octets[0]) << 24 | quint32(octets[1]) << 16 | quint32(octets[2]) << 8
                                 | quint32(octets[3]);
        if (qint64(longueur) > donnees.size() - position - enTeteEtCrc)
            return false;
        if (std::memcmp(octets + 4, "IEND", 4) == 0)
            return true;
        position += enTeteEtCrc + qsizetype(longueur);
    }
    return false;
}

void depuisRgba(const uchar* rgba, int n, uchar* premultiplies)
{
    convertirPixelsPng(rgba, n, premultiplies, [](quint32 p) { return qPremultiply(echangerRougeBleu(p)); });
}

bool lirePng(const QByteArray& donnees, const LignesPng& lignes)
{
    if (lignes.largeur < 1 || lignes.hauteur < 1 || donnees.size() < 8
        || png_sig_cmp(reinterpret_cast<png_const_bytep>(donnees.constData()), 0, 8) != 0
        || !morceauxPngEntiers(donnees))
        return false;
    std::vector<uchar> rangee(std::size_t(lignes.largeur) * 4);
    return decoder(&donnees, &lignes, rangee.data());
}

}  // namespace moteur
