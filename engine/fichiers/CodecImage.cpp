#include "engine/fichiers/CodecImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/fichiers/CodecHeif.h"
#include "engine/fichiers/EcrivainPng.h"
#include "engine/fichiers/LecteurPng.h"
#include "engine/json/Json.h"
#include "engine/raster/Raster.h"

namespace moteur {

namespace {

// Qt's reader names of the formats opened besides HEIC. Qt's other plug-ins
// (SVG, XPM, TGA…) are left out: they are not formats the program offers to
// open, and text formats among them would turn stray text files into images.
constexpr std::array formatsLus = {"png", "jpeg", "gif", "bmp", "tiff", "webp"};

struct FormatEcrit {
    const QString& type;
    const char* nomQt;  // nullptr: written by our own writers (libpng, libheif)
    bool avecPerte;
};

const std::array<FormatEcrit, 4>& formatsEcrits()
{
    static const std::array<FormatEcrit, 4> formats = {{
        {typesImage::png, nullptr, false},
        {typesImage::jpeg, "jpeg", true},
        {typesImage::heic, nullptr, true},
        {typesImage::tiff, "tiff", false},
    }};
    return formats;
}

ErreurFichier imageIllisible()
{
    return {ErreurFichier::Code::lectureCorrompue,
            QStringLiteral("Ces données ne forment pas une image lisible "
                           "(formats pris en charge\u00a0: PNG, JPEG, HEIC, TIFF, GIF, BMP, WebP).")};
}

ErreurFichier ecritureEchouee()
{
    return {ErreurFichier::Code::ecritureInconnue, QStringLiteral("L'image n'a pas pu être enregistrée.")};
}

// The bytes of a writer that answers nothing when it fails.
ResultatFichier<QByteArray> ecrites(std::optional<QByteArray> donnees)
{
    if (!donnees)
        return ecritureEchouee();
    return std::move(*donnees);
}

// Qt refuses to allocate past 128 MB by default; a 16-bit image at our own
// pixel limit needs 8 bytes a pixel. Qt's limit is one for the whole process
// (every image read by Qt, the clipboard's included), so it is always set
// from the widest limits: a decode with narrower ones is bounded by its own
// check of the header's sides, not by lowering everyone's.
int limiteAllocationQt()
{
    const std::int64_t megaoctets = (LimitesDecodage{}.pixelsMax * 8 + (1 << 20) - 1) >> 20;
    return int(std::clamp<std::int64_t>(megaoctets, 1, INT32_MAX));
}

// The name of the format read besides HEIC that the device's content shows,
// empty for any other.
QByteArray formatQt(QIODevice* appareil)
{
    const QByteArray format = QImageReader::imageFormat(appareil);
    return std::find(formatsLus.begin(), formatsLus.end(), format) != formatsLus.end() ? format : QByteArray();
}

// Qt's reader over the bytes, for the formats read besides HEIC; its header
// is not read yet.
struct LecteurQt {
    QBuffer tampon;
    QImageReader lecteur;
    bool lisible = false;  // one of those formats, and whole enough to be read

    explicit LecteurQt(const QByteArray& donnees)
    {
        tampon.setData(donnees);
        tampon.open(QIODevice::ReadOnly);
        const QByteArray format = formatQt(&tampon);
        lisible = !format.isEmpty() && (format != "png" || morceauxPngEntiers(donnees));
        lecteur.setDevice(&tampon);
        lecteur.setFormat(format);
        lecteur.setDecideFormatFromContent(false);
        lecteur.setAutoTransform(true);
    }
};

// A GIF's logical screen, from its header. Qt's reader reports the first
// frame's size but allocates the whole screen, which a few bytes can make huge.
// QSize() when the bytes are no GIF.
QSize ecranGif(const QByteArray& donnees)
{
    if (donnees.size() < 10 || !donnees.startsWith("GIF"))
        return {};
    const auto* octets = reinterpret_cast<const uchar*>(donnees.constData());
    return QSize(octets[6] | octets[7] << 8, octets[8] | octets[9] << 8);
}

// The size to read a picture of `taille` at so that it still covers
// `couvrir` upright or turned a quarter; `taille` itself when that is no smaller.
QSize tailleCouvrant(QSize taille, QSize couvrir)
{
    const double l = taille.width(), h = taille.height();
    const double facteur = std::max({couvrir.width() / l, couvrir.height() / h, couvrir.width() / h, couvrir.height() / l});
    if (facteur >= 1)
        return taille;
    return QSize(int(std::ceil(l * facteur)), int(std::ceil(h * facteur)));
}

// `couvrir`, when valid, asks for a picture read at about that size (see
// CodecImage::apercu).
ResultatFichier<QImage> decoderQt(const QByteArray& donnees, const LimitesDecodage& limites, QSize couvrir = {})
{
    LecteurQt qt(donnees);
    if (!qt.lisible)
        return imageIllisible();
    QImageReader::setAllocationLimit(limiteAllocationQt());
    // An unknown size (QSize()) means the header could not be read: the
    // decode below then fails, still under Qt's allocation limit.
    const QSize annoncee = qt.lecteur.size();
    for (const QSize taille : {annoncee, ecranGif(donnees)}) {
        if (taille == QSize())
            continue;
        if (auto refus = limites.refuser(taille.width(), taille.height()))
            return *refus;
    }
    // Only where the reader scales while decoding: elsewhere Qt would scale
    // after, and the caller's scaling would then be a second one.
    if (couvrir.isValid() && !annoncee.isEmpty() && qt.lecteur.supportsOption(QImageIOHandler::ScaledSize))
        qt.lecteur.setScaledSize(tailleCouvrant(annoncee, couvrir));
    QImage image;
    if (!qt.lecteur.read(&image))
        return imageIllisible();
    return image;
}

std::optional<QSize> tailleQt(const QByteArray& donnees)
{
    LecteurQt qt(donnees);
    const QSize taille = qt.lisible ? qt.lecteur.size() : QSize();
    return taille.isValid() && !taille.isEmpty() ? std::optional(taille) : std::nullopt;
}

struct Refus {
    QString impossible;  // %1 × %2: the sides
    QString tropGrand;   // %1 × %2, then the side and the millions of pixels allowed
    QString sujet;       // what is refused, for the one placeholder after those; none for an image
};

std::optional<ErreurFichier> refuser(const LimitesDecodage& limites, std::int64_t largeur, std::int64_t hauteur,
                                     const Refus& textes)
{
    // The subject goes in last: a file name in it is never taken for a placeholder.
    const auto avecSujet = [&](const QString& texte) { return textes.sujet.isEmpty() ? texte : texte.arg(textes.sujet); };
    if (largeur < 1 || hauteur < 1)
        return ErreurFichier{ErreurFichier::Code::lectureCorrompue,
                             avecSujet(textes.impossible.arg(enFrancais(largeur), enFrancais(hauteur)))};
    if (largeur > limites.coteMax || hauteur > limites.coteMax || largeur * hauteur > limites.pixelsMax)
        return ErreurFichier{ErreurFichier::Code::lectureTropGrande,
                             avecSujet(textes.tropGrand.arg(enFrancais(largeur), enFrancais(hauteur),
                                                            enFrancais(limites.coteMax),
                                                            millionsEnFrancais(limites.pixelsMax)))};
    return std::nullopt;
}

ResultatFichier<QImage> lireImage(const QByteArray& donnees, const LimitesDecodage& limites, QSize couvrir)
{
    auto image = heif::reconnait(donnees) ? heif::decoder(donnees, limites) : decoderQt(donnees, limites, couvrir);
    if (!image)
        return image;
    // A handler that reported no size is checked once decoded.
    if (auto refus = limites.refuser(image->width(), image->height()))
        return *refus;
    return imageMoteur(std::move(*image));
}

}  // namespace

std::optional<ErreurFichier> LimitesDecodage::refuser(std::int64_t largeur, std::int64_t hauteur) const
{
    return moteur::refuser(*this, largeur, hauteur,
                           {QStringLiteral("L'image annonce des dimensions impossibles (%1 × %2)."),
                            QStringLiteral("L'image est trop grande pour être ouverte\u00a0: %1 × %2 pixels "
                                           "(au plus %3 pixels de côté et %4 millions de pixels)."),
                            {}});
}

std::optional<ErreurFichier> LimitesDecodage::refuserDocument(std::int64_t largeur, std::int64_t hauteur,
                                                              const QString& document) const
{
    return moteur::refuser(*this, largeur, hauteur,
                           {QStringLiteral("%3 annonce des dimensions impossibles (%1 × %2)."),
                            QStringLiteral("%5 est trop grand pour être ouvert\u00a0: %1 × %2 pixels "
                                           "(au plus %3 pixels de côté et %4 millions de pixels)."),
                            document});
}

ResultatFichier<QImage> CodecImage::image(const QByteArray& donnees, const LimitesDecodage& limites)
{
    return lireImage(donnees, limites, {});
}

ResultatFichier<QImage> CodecImage::apercu(const QByteArray& donnees, QSize couvrir)
{
    return lireImage(donnees, {}, couvrir);
}

bool CodecImage::apercuRapide(const QByteArray& donnees)
{
    if (heif::reconnait(donnees))
        return false;
    const LecteurQt qt(donnees);
    return qt.lisible && qt.lecteur.format() == "jpeg";
}

std::optional<QSize> CodecImage::taille(const QByteArray& donnees)
{
    return heif::reconnait(donnees) ? heif::taille(donnees) : tailleQt(donnees);
}

std::optional<QByteArray> CodecImage::format(const QByteArray& debut)
{
    if (heif::reconnait(debut))
        return QByteArrayLiteral("heic");
    QBuffer tampon;
    tampon.setData(debut);
    tampon.open(QIODevice::ReadOnly);
    const QByteArray format = formatQt(&tampon);
    return format.isEmpty() ? std::nullopt : std::optional(format);
}

ResultatFichier<QByteArray> CodecImage::encoder(const QImage& image, const QString& type, double qualite)
{
    const auto& formats = formatsEcrits();
    const auto format = std::find_if(formats.begin(), formats.end(),
                                     [&](const FormatEcrit& f) { return f.type == type; });
    if (format == formats.end() || image.isNull())
        return ecritureEchouee();

    if (type == typesImage::png)
        return ecrites(ecrirePng(image, CompressionPng::compacte));
    const int qualiteQt = qRound(std::clamp(qualite, 0.0, 1.0) * 100);
    if (!format->nomQt)
        return ecrites(heif::encoder(image, qualiteQt));
    QByteArray donnees;
    QBuffer tampon(&donnees);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, format->nomQt);
    if (format->avecPerte)
        ecrivain.setQuality(qualiteQt);
    if (!ecrivain.write(image))
        return ecritureEchouee();
    return donnees;
}

ResultatFichier<QByteArray> CodecImage::png(const QImage& image)
{
    return ecrites(ecrirePng(image, CompressionPng::rapide));
}

ResultatFichier<Enveloppe> CodecImage::dossierPNG(const QHash<QUuid, QImage>& images)
{
    const QList<QUuid> cles = images.keys();
    const std::vector<QUuid> ids(cles.begin(), cles.end());
    return dossierPNG(ids, [&](std::size_t i) { return lignesDe(images.value(ids[i])); });
}

ResultatFichier<Enveloppe> CodecImage::dossierPNG(const std::vector<QUuid>& ids,
                                                  const std::function<LignesPng(std::size_t)>& lignes)
{
    // All at once: layers of large drawings are the bulk of a save, and
    // every core compresses pieces of any of them.
    std::vector<LignesPng> images;
    images.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        images.push_back(lignes(i));
    auto donnees = ecrirePngs(images);
    Enveloppe::Entrees entrees;
    for (std::size_t i = 0; i < donnees.size(); ++i) {
        if (!donnees[i])
            return ecritureEchouee();
        entrees.emplace(texteUuid(ids[i]) + QStringLiteral(".png"), Enveloppe::fichier(std::move(*donnees[i])));
    }
    return Enveloppe::dossier(std::move(entrees));
}

}  // namespace moteur
