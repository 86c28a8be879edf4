#include "engine/fichiers/EcrivainPng.h"

#include <QColorSpace>
#include <QRgb>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <png.h>
#include <span>
#include <vector>
#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/fichiers/PixelsPng.h"
#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"

namespace moteur {

namespace {

void ajouter(png_structp png, png_bytep octets, png_size_t taille)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(octets), qsizetype(taille));
}

void vider(png_structp) {}

// The name under which the colour profile is stored.
constexpr const char* nomProfil = "ICC Profile";

// The compact writer: libpng, with its row filters chosen per row and a
// harder deflate level. It reports errors by long jump: this function holds
// no C++ object whose destructor the jump could skip. `rangee` holds one row
// of the picture.
bool encoderCompact(const LignesPng* lignes, uchar* rangee, QByteArray* sortie)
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
        png_set_iCCP(png, info, nomProfil, PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(lignes->profil.constData()), png_uint_32(lignes->profil.size()));
    png_set_compression_level(png, 6);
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

// ---- The quick writer -------------------------------------------------------
// Package layers: no row filter and deflate level 3 (filters and harder
// levels cost several times the time for a third off the size of typical
// layers). The rows are cut into pieces compressed on every core at once,
// each a run of deflate blocks ending on a byte boundary (a sync flush), so
// that the pieces laid end to end make one ordinary zlib stream. Each piece
// starts with the end of the rows before it as its dictionary: the file
// compresses as if it had been written in one go.

constexpr int niveauRapide = 3;
constexpr std::size_t fenetre = 32768;  // deflate's window
// Raw bytes per piece: enough pieces to share even one large layer among
// every core, few enough that their restarts cost nothing measurable.
constexpr std::size_t octetsParMorceau = std::size_t(4) << 20;

// Rows [debut, fin) of a picture, and what they compress to.
struct Morceau {
    std::size_t image;
    int debut;
    int fin;
    QByteArray deflate{};  // raw deflate, ending on a byte boundary (the last piece ends the stream)
    uLong adler = adler32(0, nullptr, 0);  // of the rows' bytes
    bool ecrit = false;
};

#if defined(__SSE2__)
std::uint64_t somme(__m128i v)
{
    alignas(16) std::uint32_t voies[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(voies), v);
    return std::uint64_t(voies[0]) + voies[1] + voies[2] + voies[3];
}
#endif

// The Adler-32 check of `n` more bytes, as zlib's own, 32 bytes a step:
// zlib's loop takes a byte at a time, a tenth of a save's time. Over a step
// of bytes b0…b31 the second sum grows by 32 times the first plus
// Σ (32 − i)·bi, which vector sums of absolute differences and multiply-adds
// give at once.
uLong adler32Rapide(uLong adler, const uchar* octets, std::size_t n)
{
#if defined(__SSE2__)
    constexpr std::uint64_t base = 65521;
    std::uint64_t s1 = adler & 0xffff, s2 = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i poids[] = {_mm_setr_epi16(32, 31, 30, 29, 28, 27, 26, 25),
                             _mm_setr_epi16(24, 23, 22, 21, 20, 19, 18, 17),
                             _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9), _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1)};
    while (n >= 32) {
        // Blocks short enough that no 32-bit lane overflows before the modulo.
        const std::size_t pas = std::min<std::size_t>(n / 32, 128);
        __m128i vs1 = zero, vs1Avant = zero, vs2 = zero;
        for (std::size_t j = 0; j < pas; ++j, octets += 32) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(octets));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(octets + 16));
            vs1Avant = _mm_add_epi32(vs1Avant, vs1);
            vs1 = _mm_add_epi32(vs1, _mm_add_epi32(_mm_sad_epu8(a, zero), _mm_sad_epu8(b, zero)));
            vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(_mm_unpacklo_epi8(a, zero), poids[0]));
            vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(_mm_unpackhi_epi8(a, zero), poids[1]));
            vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(_mm_unpacklo_epi8(b, zero), poids[2]));
            vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(_mm_unpackhi_epi8(b, zero), poids[3]));
        }
        n -= pas * 32;
        s2 = (s2 + 32 * pas * s1 + 32 * somme(vs1Avant) + somme(vs2)) % base;
        s1 = (s1 + somme(vs1)) % base;
    }
    for (; n > 0; --n) {
        s1 += *octets++;
        s2 += s1;
    }
    return uLong((s2 % base) << 16 | s1 % base);
#else
    return adler32_z(adler, octets, n);
#endif
}

// Bytes of a row in the stream: its filter byte, then its pixels.
std::size_t octetsParLigne(const LignesPng& lignes) { return 1 + std::size_t(lignes.largeur) * 4; }

// What a thread keeps from one piece to the next: its compressor and buffers.
class Compresseur {
public:
    Compresseur() = default;
    ~Compresseur()
    {
        if (pret_)
            deflateEnd(&flux_);
    }
    Compresseur(const Compresseur&) = delete;
    Compresseur& operator=(const Compresseur&) = delete;

    bool compresser(const LignesPng& lignes, Morceau& morceau)
    {
        if (!preparer() || deflateReset(&flux_) != Z_OK)
            return false;
        rangee_.resize(std::size_t(lignes.largeur) * 4);
        if (morceau.debut > 0 && !amorcer(lignes, morceau.debut))
            return false;
        for (int y = morceau.debut; y < morceau.fin; ++y) {
            if (!lignes.ligne(y, rangee_.data()))
                return false;
            morceau.adler = adler32Rapide(morceau.adler, &sansFiltre, 1);
            morceau.adler = adler32Rapide(morceau.adler, rangee_.data(), rangee_.size());
            pousser(&sansFiltre, 1, Z_NO_FLUSH, morceau.deflate);
            pousser(rangee_.data(), rangee_.size(), Z_NO_FLUSH, morceau.deflate);
        }
        pousser(nullptr, 0, morceau.fin == lignes.hauteur ? Z_FINISH : Z_SYNC_FLUSH, morceau.deflate);
        return true;
    }

private:
    static constexpr Bytef sansFiltre = 0;

    bool preparer()
    {
        if (!pret_)
            pret_ = deflateInit2(&flux_, niveauRapide, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        return pret_;
    }

    // The rows before `debut` as they stand in the stream, the last window's
    // worth of them given as the dictionary.
    bool amorcer(const LignesPng& lignes, int debut)
    {
        const std::size_t parLigne = octetsParLigne(lignes);
        const int avant = int(std::min<std::size_t>(std::size_t(debut), (fenetre + parLigne - 1) / parLigne));
        dictionnaire_.resize(std::size_t(avant) * parLigne);
        for (int i = 0; i < avant; ++i) {
            uchar* ligne = dictionnaire_.data() + std::size_t(i) * parLigne;
            if (!lignes.ligne(debut - avant + i, rangee_.data()))
                return false;
            ligne[0] = sansFiltre;
            std::copy(rangee_.begin(), rangee_.end(), ligne + 1);
        }
        const std::size_t n = std::min(fenetre, dictionnaire_.size());
        return deflateSetDictionary(&flux_, dictionnaire_.data() + dictionnaire_.size() - n, uInt(n)) == Z_OK;
    }

    void pousser(const Bytef* octets, std::size_t n, int vidage, QByteArray& sortie)
    {
        flux_.next_in = const_cast<Bytef*>(octets);
        flux_.avail_in = uInt(n);
        do {
            flux_.next_out = sortie_;
            flux_.avail_out = sizeof sortie_;
            deflate(&flux_, vidage);  // cannot fail on a stream set up here, with room to write
            sortie.append(reinterpret_cast<const char*>(sortie_), qsizetype(sizeof sortie_ - flux_.avail_out));
        } while (flux_.avail_out == 0);
    }

    z_stream flux_{};
    bool pret_ = false;
    std::vector<uchar> rangee_;
    std::vector<uchar> dictionnaire_;
    Bytef sortie_[65536];
};

void ajouterGrandBoutiste(QByteArray& png, quint32 valeur)
{
    const char octets[] = {char(valeur >> 24), char(valeur >> 16), char(valeur >> 8), char(valeur)};
    png.append(octets, 4);
}

// A PNG chunk whose data is `parties` laid end to end.
void ajouterBloc(QByteArray& png, const char (&type)[5], std::initializer_list<QByteArrayView> parties)
{
    qsizetype taille = 0;
    for (const QByteArrayView partie : parties)
        taille += partie.size();
    ajouterGrandBoutiste(png, quint32(taille));
    png.append(type, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    for (const QByteArrayView partie : parties) {
        png.append(partie);
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(partie.data()), std::size_t(partie.size()));
    }
    ajouterGrandBoutiste(png, quint32(crc));
}

// The file around the compressed pieces of one picture, in order.
std::optional<QByteArray> assembler(const LignesPng& lignes, std::span<const Morceau> morceaux)
{
    QByteArray entete;
    ajouterGrandBoutiste(entete, quint32(lignes.largeur));
    ajouterGrandBoutiste(entete, quint32(lignes.hauteur));
    entete.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filtering, not interlaced
    QByteArray profil;
    if (!lignes.profil.isEmpty()) {
        uLongf taille = compressBound(uLong(lignes.profil.size()));
        profil.resize(qsizetype(taille));
        if (compress(reinterpret_cast<Bytef*>(profil.data()), &taille,
                     reinterpret_cast<const Bytef*>(lignes.profil.constData()), uLong(lignes.profil.size())) != Z_OK)
            return std::nullopt;
        profil.resize(qsizetype(taille));
    }
    // The zlib stream's header (32 KiB window, a fast level) and its check.
    constexpr quint16 debutZlib = 0x7800 | 1 << 6;
    const char zlib[] = {char(debutZlib >> 8), char((debutZlib + 31 - debutZlib % 31) & 0xff)};
    QByteArray flux(zlib, 2);
    uLong adler = morceaux.front().adler;
    for (const Morceau& m : morceaux) {
        flux.append(m.deflate);
        if (&m != &morceaux.front())
            adler = adler32_combine(adler, m.adler, z_off_t(std::size_t(m.fin - m.debut) * octetsParLigne(lignes)));
    }
    ajouterGrandBoutiste(flux, quint32(adler));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(flux.size() + profil.size() + 1024);
    ajouterBloc(png, "IHDR", {entete});
    if (!profil.isEmpty())
        ajouterBloc(png, "iCCP", {QByteArrayView(nomProfil, qsizetype(std::strlen(nomProfil)) + 1),
                                  QByteArrayView("\0", 1), profil});
    // Image chunks of a moderate size, as readers that go a chunk at a time expect.
    constexpr qsizetype parBloc = 65536;
    for (qsizetype debut = 0; debut < flux.size(); debut += parBloc)
        ajouterBloc(png, "IDAT", {QByteArrayView(flux).sliced(debut, std::min(parBloc, flux.size() - debut))});
    ajouterBloc(png, "IEND", {});
    return png;
}

}  // namespace

void versRgba(const uchar* premultiplies, int n, uchar* rgba)
{
    convertirPixelsPng(premultiplies, n, rgba, [](QRgb p) { return echangerRougeBleu(qUnpremultiply(p)); });
}

std::optional<QByteArray> ecrirePng(const LignesPng& lignes, CompressionPng compression)
{
    if (compression == CompressionPng::rapide)
        return std::move(ecrirePngs({lignes}).front());
    if (lignes.largeur < 1 || lignes.hauteur < 1)
        return std::nullopt;
    std::vector<uchar> rangee(std::size_t(lignes.largeur) * 4);
    QByteArray sortie;
    if (!encoderCompact(&lignes, rangee.data(), &sortie))
        return std::nullopt;
    return sortie;
}

std::vector<std::optional<QByteArray>> ecrirePngs(const std::vector<LignesPng>& images)
{
    std::vector<Morceau> morceaux;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const LignesPng& lignes = images[i];
        if (lignes.largeur < 1 || lignes.hauteur < 1)
            continue;
        const int parMorceau = int(std::clamp<std::size_t>(octetsParMorceau / octetsParLigne(lignes), 1,
                                                            std::size_t(lignes.hauteur)));
        for (int debut = 0; debut < lignes.hauteur; debut += parMorceau)
            morceaux.push_back({.image = i, .debut = debut, .fin = std::min(lignes.hauteur, debut + parMorceau)});
    }
    // Pieces differ in cost (empty rows compress fast): each band takes the
    // next piece left, whatever its picture, until none is left.
    std::atomic<std::size_t> suivant = 0;
    enParallele(int(morceaux.size()), [&](int, int) {
        thread_local Compresseur compresseur;
        for (std::size_t m = suivant++; m < morceaux.size(); m = suivant++)
            morceaux[m].ecrit = compresseur.compresser(images[morceaux[m].image], morceaux[m]);
    }, 1);

    std::vector<std::optional<QByteArray>> fichiers(images.size());
    for (auto debut = morceaux.begin(); debut != morceaux.end();) {
        const auto fin = std::find_if(debut, morceaux.end(), [&](const Morceau& m) { return m.image != debut->image; });
        if (std::all_of(debut, fin, [](const Morceau& m) { return m.ecrit; }))
            fichiers[debut->image] = assembler(images[debut->image], {debut, fin});
        debut = fin;
    }
    return fichiers;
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
        // A row at a time: rows are asked for from several threads.
        lignes.ligne = [image](int y, uchar* rgba) {
            QImage vue(image.constScanLine(y), image.width(), 1, image.bytesPerLine(), image.format());
            vue.setColorTable(image.colorTable());
            const QImage rangee = vue.convertToFormat(QImage::Format_RGBA8888);
            if (rangee.isNull())
                return false;
            std::copy_n(rangee.constBits(), std::size_t(image.width()) * 4, rgba);
            return true;
        };
    }
    return lignes;
}

std::optional<QByteArray> ecrirePng(const QImage& image, CompressionPng compression)
{
    return ecrirePng(lignesDe(image), compression);
}

}  // namespace moteur
