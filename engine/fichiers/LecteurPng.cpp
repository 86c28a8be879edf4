#include "engine/fichiers/LecteurPng.h"

#include <QColorSpace>
#include <QRgb>
#include <algorithm>
#include <cstring>
#include <png.h>
#include <vector>

#include "engine/fichiers/PixelsPng.h"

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

struct LecturePng::Png {
    LignesPng lignes;
    Lecture lecture;
    std::vector<uchar> rangee{};  // one row of the picture
    png_structp png = nullptr;
    png_infop info = nullptr;
    int lues = 0;
    Etat etat = Etat::enCours;

    ~Png()
    {
        if (png)
            png_destroy_read_struct(&png, &info, nullptr);
    }

    // libpng reports errors by long jump: these two functions hold no C++
    // object whose destructor the jump could skip.

    // Reads the header, which must announce the form `lignes` asks for.
    bool ouvrir()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, echec, avertissement);
        if (!png)
            return false;
        info = png_create_info_struct(png);
        if (!info || setjmp(png_jmpbuf(png)))
            return false;
        png_set_read_fn(png, &lecture, lireOctets);
        png_read_info(png, info);
        return formeAttendue(png, info, lignes);
    }

    // Hands over the next `n` rows, and reads the file's end after the last.
    bool avancer(int n)
    {
        if (setjmp(png_jmpbuf(png)))
            return false;
        for (const int fin = std::min(lignes.hauteur, lues + n); lues < fin; ++lues) {
            png_read_row(png, rangee.data(), nullptr);
            if (!lignes.ligne(lues, rangee.data()))
                png_error(png, "memoire epuisee");
        }
        if (lues == lignes.hauteur)
            png_read_end(png, nullptr);
        return true;
    }
};

LecturePng::LecturePng(const QByteArray& donnees, LignesPng lignes)
    : png_(new Png{.lignes = std::move(lignes),
                   .lecture = {reinterpret_cast<const uchar*>(donnees.constData()), std::size_t(donnees.size())}})
{
    const LignesPng& l = png_->lignes;
    if (l.largeur < 1 || l.hauteur < 1 || donnees.size() < 8
        || png_sig_cmp(reinterpret_cast<png_const_bytep>(donnees.constData()), 0, 8) != 0
        || !morceauxPngEntiers(donnees))
        png_->etat = Etat::echouee;
}

LecturePng::~LecturePng() = default;

LecturePng::Etat LecturePng::lire(int n)
{
    Png& p = *png_;
    if (p.etat != Etat::enCours)
        return p.etat;
    if (!p.png) {
        p.rangee.resize(std::size_t(p.lignes.largeur) * 4);
        if (!p.ouvrir())
            return p.etat = Etat::echouee;
    }
    if (!p.avancer(n))
        return p.etat = Etat::echouee;
    if (p.lues == p.lignes.hauteur)
        p.etat = Etat::finie;
    return p.etat;
}

int LecturePng::lignesLues() const { return png_->lues; }

}  // namespace moteur
