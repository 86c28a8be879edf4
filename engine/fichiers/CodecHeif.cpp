#include "engine/fichiers/CodecHeif.h"

#include <QColorSpace>
#include <QPointF>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <set>
#include <vector>

#include <libheif/heif.h>

namespace moteur::heif {

namespace {

// libheif, and the HEVC and AV1 codecs it brings with it (tens of
// megabytes), is loaded at the first HEIC file rather than at every start of
// the programs. Its functions are then looked up in the whole process, so
// that a definition of the program's own comes before the library's.
#define FONCTIONS_HEIF(X) \
    X(heif_check_filetype) \
    X(heif_context_alloc) \
    X(heif_context_encode_image) \
    X(heif_context_free) \
    X(heif_context_get_encoder_for_format) \
    X(heif_context_get_primary_image_handle) \
    X(heif_context_read_from_memory_without_copy) \
    X(heif_context_set_maximum_image_size_limit) \
    X(heif_context_write) \
    X(heif_decode_image) \
    X(heif_encoder_release) \
    X(heif_encoder_set_lossy_quality) \
    X(heif_has_compatible_brand) \
    X(heif_image_add_plane) \
    X(heif_image_create) \
    X(heif_image_get_height) \
    X(heif_image_get_plane) \
    X(heif_image_get_plane_readonly) \
    X(heif_image_get_width) \
    X(heif_image_handle_get_color_profile_type) \
    X(heif_image_handle_get_height) \
    X(heif_image_handle_get_nclx_color_profile) \
    X(heif_image_handle_get_raw_color_profile) \
    X(heif_image_handle_get_raw_color_profile_size) \
    X(heif_image_handle_get_width) \
    X(heif_image_handle_is_premultiplied_alpha) \
    X(heif_image_handle_release) \
    X(heif_image_release) \
    X(heif_image_set_raw_color_profile) \
    X(heif_init) \
    X(heif_main_brand) \
    X(heif_nclx_color_profile_free)

struct Libheif {
#define CHAMP(f) decltype(&::f) f = nullptr;
    FONCTIONS_HEIF(CHAMP)
#undef CHAMP
    bool chargee = false;
};

Libheif charger()
{
    // The ABI this program is built against (libheif 1.x).
    if (!dlopen("libheif.so.1", RTLD_NOW | RTLD_GLOBAL))
        return {};
    Libheif l;
    bool complete = true;
#define RESOUDRE(f)                                                     \
    l.f = reinterpret_cast<decltype(&::f)>(dlsym(RTLD_DEFAULT, #f)); \
    complete = complete && l.f;
    FONCTIONS_HEIF(RESOUDRE)
#undef RESOUDRE
    if (!complete)
        return {};
    // libheif counts its users; the codec stays one for the program's life.
    l.heif_init(nullptr);
    l.chargee = true;
    return l;
}

// libheif, loaded at the first call; its functions are null when it cannot
// be loaded.
const Libheif& lib()
{
    static const Libheif l = charger();
    return l;
}

using Contexte = std::unique_ptr<heif_context, decltype([](heif_context* p) { lib().heif_context_free(p); })>;
using Poignee = std::unique_ptr<const heif_image_handle,
                                decltype([](const heif_image_handle* p) { lib().heif_image_handle_release(p); })>;
using Image = std::unique_ptr<heif_image, decltype([](heif_image* p) { lib().heif_image_release(p); })>;
using Encodeur = std::unique_ptr<heif_encoder, decltype([](heif_encoder* p) { lib().heif_encoder_release(p); })>;
using ProfilNclx = std::unique_ptr<heif_color_profile_nclx,
                                   decltype([](heif_color_profile_nclx* p) { lib().heif_nclx_color_profile_free(p); })>;

// libheif checks its own security limits while reading the file's boxes,
// before the image's sides are known to us.
ErreurFichier heicIllisible(heif_suberror_code cause = heif_suberror_Unspecified)
{
    if (cause == heif_suberror_Security_limit_exceeded)
        return {ErreurFichier::Code::lectureTropGrande,
                QStringLiteral("L'image HEIC est trop grande pour être ouverte.")};
    return {ErreurFichier::Code::lectureCorrompue, QStringLiteral("L'image HEIC est endommagée ou illisible.")};
}

// The colour space of an nclx profile, from the chromaticities libheif
// decodes; a transfer other than linear is taken as sRGB's curve.
QColorSpace espaceNclx(const heif_color_profile_nclx& nclx)
{
    const auto transfert = nclx.transfer_characteristics == heif_transfer_characteristic_linear
                               ? QColorSpace::TransferFunction::Linear
                               : QColorSpace::TransferFunction::SRgb;
    return QColorSpace(QPointF(nclx.color_primary_white_x, nclx.color_primary_white_y),
                       QPointF(nclx.color_primary_red_x, nclx.color_primary_red_y),
                       QPointF(nclx.color_primary_green_x, nclx.color_primary_green_y),
                       QPointF(nclx.color_primary_blue_x, nclx.color_primary_blue_y), transfert);
}

QColorSpace espaceDe(const heif_image_handle* poignee)
{
    switch (lib().heif_image_handle_get_color_profile_type(poignee)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray icc(qsizetype(lib().heif_image_handle_get_raw_color_profile_size(poignee)), Qt::Uninitialized);
        if (lib().heif_image_handle_get_raw_color_profile(poignee, icc.data()).code != heif_error_Ok)
            return {};
        return QColorSpace::fromIccProfile(icc);
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* brut = nullptr;
        const heif_error erreur = lib().heif_image_handle_get_nclx_color_profile(poignee, &brut);
        const ProfilNclx nclx(brut);  // libheif can hand one over with an error (unknown primaries)
        if (erreur.code != heif_error_Ok || !nclx)
            return {};
        return espaceNclx(*nclx);
    }
    default:
        return {};
    }
}

// The boxes of an ISO base media file, read only as far as needed to find
// derived pictures pointing at pictures the file does not declare: the
// libheif this program runs on aborts the whole program on one instead of
// reporting an error.
namespace boites {

struct Boite {
    std::uint32_t type;
    const std::uint8_t* debut;  // the payload
    const std::uint8_t* fin;
};

constexpr std::uint32_t code(const char (&c)[5])
{
    return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16
         | std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}

std::uint64_t lire(const std::uint8_t* p, int octets)
{
    std::uint64_t v = 0;
    for (int i = 0; i < octets; ++i)
        v = v << 8 | p[i];
    return v;
}

// The boxes laid end to end in [debut, fin), up to the first that does not
// fit (libheif itself tolerates trailing bytes).
std::vector<Boite> suite(const std::uint8_t* debut, const std::uint8_t* fin)
{
    std::vector<Boite> liste;
    while (fin - debut >= 8) {
        std::uint64_t taille = lire(debut, 4);
        const std::uint8_t* contenu = debut + 8;
        if (taille == 1) {
            if (fin - debut < 16)
                break;
            taille = lire(debut + 8, 8);
            contenu = debut + 16;
        } else if (taille == 0) {
            taille = std::uint64_t(fin - debut);
        }
        if (taille < std::uint64_t(contenu - debut) || taille > std::uint64_t(fin - debut))
            break;
        liste.push_back({std::uint32_t(lire(debut + 4, 4)), contenu, debut + taille});
        debut += taille;
    }
    return liste;
}

const Boite* trouver(const std::vector<Boite>& liste, std::uint32_t type)
{
    const auto it = std::find_if(liste.begin(), liste.end(), [&](const Boite& b) { return b.type == type; });
    return it == liste.end() ? nullptr : &*it;
}

// A full box's version; its children or fields follow the 4 bytes of
// version and flags.
int version(const Boite& b) { return b.fin - b.debut >= 4 ? b.debut[0] : -1; }

// The pictures the item information declares, by item: only those the
// decoder can make pixels from or derive pictures with.
std::set<std::uint64_t> images(const Boite& iinf)
{
    const int v = version(iinf);
    const int compte = v == 0 ? 2 : 4;
    std::set<std::uint64_t> ids;
    if (v < 0 || iinf.fin - iinf.debut < 4 + compte)
        return ids;
    for (const Boite& infe : suite(iinf.debut + 4 + compte, iinf.fin)) {
        const int vi = version(infe);
        const int largeurId = vi == 2 ? 2 : 4;
        if (infe.type != code("infe") || vi < 2 || infe.fin - infe.debut < 4 + largeurId + 2 + 4)
            continue;
        const auto type = std::uint32_t(lire(infe.debut + 4 + largeurId + 2, 4));
        if (type == code("hvc1") || type == code("grid") || type == code("iden") || type == code("iovl"))
            ids.insert(lire(infe.debut + 4, largeurId));
    }
    return ids;
}

// Whether a derived picture ("dimg" reference) names an item that is not a
// declared picture.
bool deriveeSansSource(const Boite& iref, const std::set<std::uint64_t>& declarees)
{
    const int v = version(iref);
    if (v < 0)
        return false;
    const int largeurId = v == 0 ? 2 : 4;
    for (const Boite& ref : suite(iref.debut + 4, iref.fin)) {
        if (ref.type != code("dimg") || ref.fin - ref.debut < largeurId + 2)
            continue;
        const std::uint8_t* p = ref.debut + largeurId;
        const auto nombre = lire(p, 2);
        p += 2;
        for (std::uint64_t i = 0; i < nombre && ref.fin - p >= largeurId; ++i, p += largeurId)
            if (!declarees.count(lire(p, largeurId)))
                return true;
    }
    return false;
}

bool deriveeSansSource(const QByteArray& donnees)
{
    const auto* debut = reinterpret_cast<const std::uint8_t*>(donnees.constData());
    const auto haut = suite(debut, debut + donnees.size());
    const Boite* meta = trouver(haut, code("meta"));
    if (!meta || version(*meta) < 0)
        return false;
    const auto enfants = suite(meta->debut + 4, meta->fin);
    const Boite* iref = trouver(enfants, code("iref"));
    if (!iref)
        return false;
    const Boite* iinf = trouver(enfants, code("iinf"));
    return deriveeSansSource(*iref, iinf ? images(*iinf) : std::set<std::uint64_t>{});
}

}  // namespace boites

// The file's primary image, its boxes read but no pixel decoded. The
// context reads the bytes in place: they must outlive it.
struct Primaire {
    Contexte contexte;
    Poignee poignee;
};

ResultatFichier<Primaire> primaire(const QByteArray& donnees, int coteMax)
{
    if (boites::deriveeSansSource(donnees) || !lib().chargee)
        return heicIllisible();
    Contexte contexte(lib().heif_context_alloc());
    lib().heif_context_set_maximum_image_size_limit(contexte.get(), coteMax);
    const heif_error lecture = lib().heif_context_read_from_memory_without_copy(contexte.get(), donnees.constData(),
                                                                          size_t(donnees.size()), nullptr);
    if (lecture.code != heif_error_Ok)
        return heicIllisible(lecture.subcode);
    heif_image_handle* brute = nullptr;
    if (const heif_error e = lib().heif_context_get_primary_image_handle(contexte.get(), &brute); e.code != heif_error_Ok)
        return heicIllisible(e.subcode);
    return Primaire{std::move(contexte), Poignee(brute)};
}

// HEIF is a container: libheif also reads AVIF (AV1 pictures) from it, a
// format the program does not offer to open. Its brands tell them apart.
bool marqueHevc(const uint8_t* octets, int taille)
{
    switch (lib().heif_main_brand(octets, taille)) {
    case heif_heic:
    case heif_heix:
    case heif_heim:
    case heif_heis:
    case heif_hevc:
    case heif_hevx:
    case heif_hevm:
    case heif_hevs:
        return true;
    case heif_mif1:
    case heif_msf1:
        for (const char* marque : {"heic", "heix", "heim", "heis", "hevc", "hevx"})
            if (lib().heif_has_compatible_brand(octets, taille, marque) == 1)
                return true;
        return false;
    default:
        return false;
    }
}

}  // namespace

bool reconnait(const QByteArray& donnees)
{
    // Every HEIF file opens on its file type box: other images leave libheif unloaded.
    if (donnees.size() < 12 || donnees.mid(4, 4) != "ftyp" || !lib().chargee)
        return false;
    const auto* octets = reinterpret_cast<const uint8_t*>(donnees.constData());
    const int taille = int(std::min<qsizetype>(donnees.size(), INT32_MAX));
    return lib().heif_check_filetype(octets, taille) == heif_filetype_yes_supported && marqueHevc(octets, taille);
}

std::optional<QSize> taille(const QByteArray& donnees)
{
    const auto image = primaire(donnees, 65535);
    if (!image)
        return std::nullopt;
    const QSize t(lib().heif_image_handle_get_width(image->poignee.get()), lib().heif_image_handle_get_height(image->poignee.get()));
    return t.isEmpty() ? std::nullopt : std::optional(t);
}

ResultatFichier<QImage> decoder(const QByteArray& donnees, const LimitesDecodage& limites)
{
    auto ouverte = primaire(donnees, limites.coteMax);
    if (!ouverte)
        return ouverte.erreur();
    const heif_image_handle* brute = ouverte->poignee.get();
    if (auto refus = limites.refuser(lib().heif_image_handle_get_width(brute), lib().heif_image_handle_get_height(brute)))
        return *refus;

    // libheif applies the file's rotation and mirroring while decoding.
    heif_image* decodee = nullptr;
    if (const heif_error e = lib().heif_decode_image(brute, &decodee, heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                                               nullptr);
        e.code != heif_error_Ok)
        return heicIllisible(e.subcode);
    Image pixels(decodee);
    int pas = 0;
    const uint8_t* plan = lib().heif_image_get_plane_readonly(decodee, heif_channel_interleaved, &pas);
    const int largeur = lib().heif_image_get_width(decodee, heif_channel_interleaved);
    const int hauteur = lib().heif_image_get_height(decodee, heif_channel_interleaved);
    if (!plan || largeur < 1 || hauteur < 1)
        return heicIllisible();

    const auto format = lib().heif_image_handle_is_premultiplied_alpha(brute) ? QImage::Format_RGBA8888_Premultiplied
                                                                        : QImage::Format_RGBA8888;
    // The QImage reads libheif's plane in place and releases it with itself.
    QImage image(plan, largeur, hauteur, pas, format,
                 [](void* p) { lib().heif_image_release(static_cast<heif_image*>(p)); }, pixels.release());
    image.setColorSpace(espaceDe(brute));
    return image;
}

std::optional<QByteArray> encoder(const QImage& image, int qualite)
{
    if (!lib().chargee)
        return std::nullopt;
    const bool alpha = image.hasAlphaChannel();
    const QImage source = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int largeur = source.width(), hauteur = source.height();

    heif_image* brute = nullptr;
    if (lib().heif_image_create(largeur, hauteur, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &brute).code
        != heif_error_Ok)
        return std::nullopt;
    const Image cible(brute);
    if (lib().heif_image_add_plane(brute, heif_channel_interleaved, largeur, hauteur, 8).code != heif_error_Ok)
        return std::nullopt;
    int pas = 0;
    uint8_t* plan = lib().heif_image_get_plane(brute, heif_channel_interleaved, &pas);
    const size_t octetsLigne = size_t(largeur) * (alpha ? 4 : 3);
    for (int y = 0; y < hauteur; ++y)
        std::memcpy(plan + size_t(y) * size_t(pas), source.constScanLine(y), octetsLigne);
    if (image.colorSpace().isValid()) {
        const QByteArray icc = image.colorSpace().iccProfile();
        lib().heif_image_set_raw_color_profile(brute, "prof", icc.constData(), size_t(icc.size()));
    }

    const Contexte contexte(lib().heif_context_alloc());
    heif_encoder* encodeurBrut = nullptr;
    if (lib().heif_context_get_encoder_for_format(contexte.get(), heif_compression_HEVC, &encodeurBrut).code
        != heif_error_Ok)
        return std::nullopt;
    const Encodeur encodeur(encodeurBrut);
    lib().heif_encoder_set_lossy_quality(encodeurBrut, qualite);
    if (lib().heif_context_encode_image(contexte.get(), brute, encodeurBrut, nullptr, nullptr).code != heif_error_Ok)
        return std::nullopt;

    QByteArray donnees;
    heif_writer ecrivain{1, [](heif_context*, const void* octets, size_t taille, void* vers) {
                             static_cast<QByteArray*>(vers)->append(static_cast<const char*>(octets),
                                                                     qsizetype(taille));
                             return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
                         }};
    if (lib().heif_context_write(contexte.get(), &ecrivain, &donnees).code != heif_error_Ok)
        return std::nullopt;
    return donnees;
}

}  // namespace moteur::heif
