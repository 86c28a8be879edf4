#include "fichiers/CodecHeif.h"

#include <QColorSpace>
#include <QPointF>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include <libheif/heif.h>

namespace moteur::heif {

namespace {

template <typename T, void (*liberer)(T*)>
struct Liberateur {
    void operator()(T* p) const { liberer(p); }
};
using Contexte = std::unique_ptr<heif_context, Liberateur<heif_context, heif_context_free>>;
using Poignee = std::unique_ptr<const heif_image_handle,
                                Liberateur<const heif_image_handle, heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, Liberateur<const heif_image, heif_image_release>>;
using Encodeur = std::unique_ptr<heif_encoder, Liberateur<heif_encoder, heif_encoder_release>>;
using ProfilNclx = std::unique_ptr<heif_color_profile_nclx,
                                   Liberateur<heif_color_profile_nclx, heif_nclx_color_profile_free>>;

// libheif counts its users; the codec stays one for the program's life.
void initialiser()
{
    static const bool fait = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)fait;
}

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
    switch (heif_image_handle_get_color_profile_type(poignee)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(poignee)), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(poignee, icc.data()).code != heif_error_Ok)
            return {};
        return QColorSpace::fromIccProfile(icc);
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* brut = nullptr;
        const heif_error erreur = heif_image_handle_get_nclx_color_profile(poignee, &brut);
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
    if (boites::deriveeSansSource(donnees))
        return heicIllisible();
    initialiser();
    Contexte contexte(heif_context_alloc());
    heif_context_set_maximum_image_size_limit(contexte.get(), coteMax);
    const heif_error lecture = heif_context_read_from_memory_without_copy(contexte.get(), donnees.constData(),
                                                                          size_t(donnees.size()), nullptr);
    if (lecture.code != heif_error_Ok)
        return heicIllisible(lecture.subcode);
    heif_image_handle* brute = nullptr;
    if (const heif_error e = heif_context_get_primary_image_handle(contexte.get(), &brute); e.code != heif_error_Ok)
        return heicIllisible(e.subcode);
    return Primaire{std::move(contexte), Poignee(brute)};
}

// HEIF is a container: libheif also reads AVIF (AV1 pictures) from it, a
// format the program does not offer to open. Its brands tell them apart.
bool marqueHevc(const uint8_t* octets, int taille)
{
    switch (heif_main_brand(octets, taille)) {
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
            if (heif_has_compatible_brand(octets, taille, marque) == 1)
                return true;
        return false;
    default:
        return false;
    }
}

}  // namespace

bool reconnait(const QByteArray& donnees)
{
    const auto* octets = reinterpret_cast<const uint8_t*>(donnees.constData());
    const int taille = int(std::min<qsizetype>(donnees.size(), INT32_MAX));
    return heif_check_filetype(octets, taille) == heif_filetype_yes_supported && marqueHevc(octets, taille);
}

std::optional<QSize> taille(const QByteArray& donnees)
{
    const auto image = primaire(donnees, 65535);
    if (!image)
        return std::nullopt;
    const QSize t(heif_image_handle_get_width(image->poignee.get()), heif_image_handle_get_height(image->poignee.get()));
    return t.isEmpty() ? std::nullopt : std::optional(t);
}

ResultatFichier<QImage> decoder(const QByteArray& donnees, const LimitesDecodage& limites)
{
    auto ouverte = primaire(donnees, limites.coteMax);
    if (!ouverte)
        return ouverte.erreur();
    const heif_image_handle* brute = ouverte->poignee.get();
    if (auto refus = limites.refuser(heif_image_handle_get_width(brute), heif_image_handle_get_height(brute)))
        return *refus;

    // libheif applies the file's rotation and mirroring while decoding.
    heif_image* decodee = nullptr;
    if (const heif_error e = heif_decode_image(brute, &decodee, heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                                               nullptr);
        e.code != heif_error_Ok)
        return heicIllisible(e.subcode);
    Image pixels(decodee);
    int pas = 0;
    const uint8_t* plan = heif_image_get_plane_readonly(decodee, heif_channel_interleaved, &pas);
    const int largeur = heif_image_get_width(decodee, heif_channel_interleaved);
    const int hauteur = heif_image_get_height(decodee, heif_channel_interleaved);
    if (!plan || largeur < 1 || hauteur < 1)
        return heicIllisible();

    const auto format = heif_image_handle_is_premultiplied_alpha(brute) ? QImage::Format_RGBA8888_Premultiplied
                                                                        : QImage::Format_RGBA8888;
    // The QImage reads libheif's plane in place and releases it with itself.
    QImage image(plan, largeur, hauteur, pas, format,
                 [](void* p) { heif_image_release(static_cast<heif_image*>(p)); }, pixels.release());
    image.setColorSpace(espaceDe(brute));
    return image;
}

std::optional<QByteArray> encoder(const QImage& image, int qualite)
{
    initialiser();
    const bool alpha = image.hasAlphaChannel();
    const QImage source = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int largeur = source.width(), hauteur = source.height();

    heif_image* brute = nullptr;
    if (heif_image_create(largeur, hauteur, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &brute).code
        != heif_error_Ok)
        return std::nullopt;
    const Image cible(brute);
    if (heif_image_add_plane(brute, heif_channel_interleaved, largeur, hauteur, 8).code != heif_error_Ok)
        return std::nullopt;
    int pas = 0;
    uint8_t* plan = heif_image_get_plane(brute, heif_channel_interleaved, &pas);
    const size_t octetsLigne = size_t(largeur) * (alpha ? 4 : 3);
    for (int y = 0; y < hauteur; ++y)
        std::memcpy(plan + size_t(y) * size_t(pas), source.constScanLine(y), octetsLigne);
    if (image.colorSpace().isValid()) {
        const QByteArray icc = image.colorSpace().iccProfile();
        heif_image_set_raw_color_profile(brute, "prof", icc.constData(), size_t(icc.size()));
    }

    const Contexte contexte(heif_context_alloc());
    heif_encoder* encodeurBrut = nullptr;
    if (heif_context_get_encoder_for_format(contexte.get(), heif_compression_HEVC, &encodeurBrut).code
        != heif_error_Ok)
        return std::nullopt;
    const Encodeur encodeur(encodeurBrut);
    heif_encoder_set_lossy_quality(encodeurBrut, qualite);
    if (heif_context_encode_image(contexte.get(), brute, encodeurBrut, nullptr, nullptr).code != heif_error_Ok)
        return std::nullopt;

    QByteArray donnees;
    heif_writer ecrivain{1, [](heif_context*, const void* octets, size_t taille, void* vers) {
                             static_cast<QByteArray*>(vers)->append(static_cast<const char*>(octets),
                                                                     qsizetype(taille));
                             return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
                         }};
    if (heif_context_write(contexte.get(), &ecrivain, &donnees).code != heif_error_Ok)
        return std::nullopt;
    return donnees;
}

}  // namespace moteur::heif
