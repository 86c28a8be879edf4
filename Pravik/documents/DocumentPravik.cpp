#include "Pravik/documents/DocumentPravik.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "Pravik/documents/CheminOctets.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/documents/ProchaineFeuille.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "engine/fichiers/CauseFichier.h"
#include "engine/paquet/OuverturePaquet.h"
#include "engine/socle/Parallele.h"

namespace pravik {

using moteur::ErreurFichier;
using moteur::ResultatFichier;

namespace {

const QString sansTitre = QStringLiteral("Sans titre");

bool surFilePrincipale()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

std::unique_ptr<moteur::Pravik> nouveauDessin()
{
    auto& demande = prochaineFeuille();
    if (surFilePrincipale() && demande.image) {
        const QImage image = *std::exchange(demande.image, std::nullopt);
        return std::make_unique<moteur::Pravik>(image, 1.0);
    }
    return std::make_unique<moteur::Pravik>(std::int64_t(demande.largeur), std::int64_t(demande.hauteur),
                                            demande.transparent ? moteur::Fond::transparent : moteur::Fond::blanc,
                                            1.0);
}

QString nomDe(const QString& chemin) { return moteur::nomAffichable(QFileInfo(chemin).fileName()); }

ErreurFichier fichierCorrompu(const QString& chemin)
{
    return {ErreurFichier::Code::lectureCorrompue,
            QStringLiteral("Le fichier «\u00a0%1\u00a0» ne peut pas être ouvert\u00a0: ce n’est pas une image lisible.")
                .arg(nomDe(chemin))};
}

ErreurFichier illisible(const QString& chemin, const QString& cause)
{
    return {ErreurFichier::Code::lectureImpossible,
            QStringLiteral("«\u00a0%1\u00a0» ne peut pas être ouvert\u00a0: %2.").arg(nomDe(chemin), cause)};
}

// The most bytes an image file of these sides may hold: its pixels stored
// uncompressed at 16 bits a channel, and room for metadata. Without sides
// (a header not read), those of the largest image the decoder accepts;
// sides past what it accepts are refused before this is asked.
qint64 octetsMax(std::optional<QSize> cotes)
{
    const std::int64_t pixels = cotes ? std::int64_t(cotes->width()) * cotes->height()
                                      : moteur::LimitesDecodage{}.pixelsMax;
    return pixels * 8 + (qint64(1) << 26);
}

// Whether the file lies on one of the kernel's own file systems, whose files
// are made when read and report no size.
bool fichierDuNoyau(int fd)
{
    struct statfs systeme{};
    if (::fstatfs(fd, &systeme) != 0)
        return false;
    switch (systeme.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
        return true;
    default:
        return false;
    }
}

// How far into a photo file its format is told: every signature lies in
// its first bytes, and most headers within them.
constexpr qint64 octetsDeTete = qint64(1) << 16;

// The sides a photo file of `format` announces, read from its header alone;
// `debut` is the file's start.
std::optional<QSize> cotesAnnoncees(QFile& fichier, const QByteArray& format, const QByteArray& debut)
{
    // The engine's own reading of a header (HEIC's included) from the file's
    // start: most often within its first 64 KiB, within 1 MiB past large
    // metadata. Read rather than peeked: a peek of a mebibyte goes through
    // the file's buffer, which costs the window tens of milliseconds.
    std::optional<QSize> cotes = moteur::CodecImage::taille(debut);
    if (!cotes && fichier.size() > octetsDeTete) {
        cotes = moteur::CodecImage::taille(fichier.read(qint64(1) << 20));
        fichier.seek(0);
    }
    // Else Qt's reader of that format alone, which seeks to the header where it lies.
    if (!cotes && format != "heic") {
        QImageReader lecteur(&fichier, format);
        lecteur.setAutoDetectImageFormat(false);
        if (lecteur.size().isValid())
            cotes = lecteur.size();
    }
    fichier.seek(0);
    return cotes;
}

// An open file, closed with the last of its holders: a photo checked on
// the main thread may have its bytes read on a worker.
class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() { ::close(fd_); }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// A photo file that passed the checks: open, its size known, its sides when
// its header gives them; no pixel of it read yet.
struct PhotoVerifiee {
    QString chemin;
    std::shared_ptr<const Descripteur> fichier;
    qint64 octets = 0;
    std::optional<QSize> cotes;
};

// Checks a photo, refusing at once what cannot be one: a missing or
// forbidden file, a pipe or a device (which would block or never end), a
// file whose first bytes are of no image format read, a header that cannot
// be read or announces sides past the limits, and a file larger than its
// header's sides allow. Only the header is read.
ResultatFichier<PhotoVerifiee> verifierPhoto(const QString& chemin)
{
    const int fd = ::open(octetsDuChemin(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return illisible(chemin, moteur::causeFichier(errno, moteur::Acces::lecture, chemin));
    auto descripteur = std::make_shared<const Descripteur>(fd);
    struct stat etat{};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || (etat.st_size == 0 && fichierDuNoyau(fd)))
        return illisible(chemin, QStringLiteral("ce n’est pas un fichier ordinaire"));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile fichier;
    if (!fichier.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return illisible(chemin, moteur::causeFichier(fichier, moteur::Acces::lecture));
    const QByteArray debut = fichier.read(octetsDeTete);
    fichier.seek(0);
    const auto format = moteur::CodecImage::format(debut);
    if (!format)
        return fichierCorrompu(chemin);
    const auto cotes = cotesAnnoncees(fichier, *format, debut);
    // Qt's readers decode nothing whose header they cannot read; a HEIC
    // file's boxes may lie past its start, and it is then read whole.
    if (!cotes && *format != "heic")
        return fichierCorrompu(chemin);
    if (cotes)
        if (auto refus = moteur::LimitesDecodage{}.refuserDocument(
                cotes->width(), cotes->height(), QStringLiteral("«\u00a0%1\u00a0»").arg(nomDe(chemin))))
            return *refus;
    const qint64 limite = octetsMax(cotes);
    if (etat.st_size > limite)
        return ErreurFichier{ErreurFichier::Code::lectureTropGrande,
                             QStringLiteral("«\u00a0%1\u00a0» est trop volumineux pour être ouvert\u00a0: %2 (une image %3 en occupe "
                                            "au plus %4).")
                                 .arg(nomDe(chemin), moteur::enOctets(etat.st_size),
                                      cotes ? QStringLiteral("de %1 × %2 pixels")
                                                  .arg(moteur::enFrancais(cotes->width()),
                                                       moteur::enFrancais(cotes->height()))
                                            : QStringLiteral("ouvrable"),
                                      moteur::enOctets(limite))};
    return PhotoVerifiee{chemin, std::move(descripteur), qint64(etat.st_size), cotes};
}

// Reads and decodes a checked photo into a drawing of one paint layer. The
// bytes read never exceed the size checked, should the file grow meanwhile.
// Runs on any thread.
ResultatFichier<QByteArray> lirePhoto(const PhotoVerifiee& photo)
{
    QFile fichier;
    if (!fichier.open(photo.fichier->fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !fichier.seek(0))
        return illisible(photo.chemin, moteur::causeFichier(fichier, moteur::Acces::lecture));
    QByteArray octets = fichier.read(photo.octets + 1);
    if (octets.size() > photo.octets)
        return illisible(photo.chemin, QStringLiteral("sa taille a changé pendant la lecture"));
    return octets;
}

// The photo's bytes when they were read already (for its sketch), read
// otherwise.
using OctetsLus = std::optional<ResultatFichier<QByteArray>>;

ResultatFichier<std::unique_ptr<moteur::Pravik>> decoderPhoto(const PhotoVerifiee& photo, OctetsLus lus = {})
{
    try {
        const auto octets = lus ? std::move(*lus) : lirePhoto(photo);
        if (!octets)
            return octets.erreur();
        auto image = moteur::CodecImage::image(*octets);
        if (!image && image.erreur().code == ErreurFichier::Code::lectureCorrompue)
            return fichierCorrompu(photo.chemin);
        if (!image)
            return image.erreur();
        return std::make_unique<moteur::Pravik>(*image, 1.0);
    } catch (const std::bad_alloc&) {
        return ErreurFichier{ErreurFichier::Code::lectureTropGrande,
                             QStringLiteral("La mémoire manque pour ouvrir «\u00a0%1\u00a0».").arg(nomDe(photo.chemin))};
    }
}

// The photo at about the size a window shows it whole, where its reader
// gets it for a fraction of the whole decoding (a 24 Mpx JPEG is read at a
// quarter of its sides, a sixteenth of the work). Whatever fails here, the
// decoding reports. The bytes read are left in `lus` for the decoding.
std::optional<QImage> esquisserPhoto(const PhotoVerifiee& photo, OctetsLus& lus)
{
    try {
        const auto& octets = lus.emplace(lirePhoto(photo));
        if (!octets || !moteur::CodecImage::apercuRapide(*octets))
            return std::nullopt;
        auto image = moteur::CodecImage::apercu(*octets, QSize(800, 800));
        return image ? std::optional(std::move(*image)) : std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// A folder is a document only with its header: any other folder is refused
// before a byte of it is read.
bool estDocument(const QString& dossier)
{
    const auto etat = etatDuChemin(dossier + QStringLiteral("/document.json"));
    return etat && S_ISREG(etat->st_mode);
}

}  // namespace

QString nomSansExtension(const QString& chemin)
{
    const QString nom = QFileInfo(chemin).fileName();
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    return cheminAffichable(point > 0 ? nom.left(point) : nom);
}

bool estPaquet(const QString& chemin)
{
    const auto etat = etatDuChemin(chemin);
    return etat && S_ISDIR(etat->st_mode);
}

DocumentPravik::DocumentPravik() : pravik_(nouveauDessin()), nomAffiche_(sansTitre) {}

DocumentPravik::DocumentPravik(std::unique_ptr<moteur::Pravik> pravik, bool estPhoto, const QString& fichier)
    : pravik_(std::move(pravik)), estPhoto_(estPhoto)
{
    setFichier(fichier);
}

DocumentPravik::~DocumentPravik() = default;

ResultatFichier<DocumentPravik::Ouvert> DocumentPravik::ouvrir(const QString& chemin, Lecture lecture)
{
    const QString absolu = cheminAbsolu(chemin);
    if (!estPaquet(absolu)) {
        auto verifiee = verifierPhoto(absolu);
        if (!verifiee)
            return verifiee.erreur();
        std::unique_ptr<DocumentPravik> photo;
        // A sheet of the sides its header gives stands for the photo; without
        // them (a HEIC file whose boxes lie past its start), nothing can, and
        // it is decoded at once.
        if (lecture == Lecture::apercuDabord && verifiee->cotes) {
            photo.reset(new DocumentPravik(std::make_unique<moteur::Pravik>(verifiee->cotes->width(),
                                                                            verifiee->cotes->height(),
                                                                            moteur::Fond::blanc, 1.0),
                                           true, absolu));
            // The sketch then the decoding, one after the other on the
            // loading worker: the file is read once, for both.
            auto lus = std::make_shared<OctetsLus>();
            photo->aDecoder_ = std::make_shared<const Decodage>(
                Decodage{std::nullopt,
                         [verifiee = *verifiee, lus] { return decoderPhoto(verifiee, std::move(*lus)); },
                         [verifiee = *verifiee, lus] { return esquisserPhoto(verifiee, *lus); }});
        } else {
            auto dessin = decoderPhoto(*verifiee);
            if (!dessin)
                return dessin.erreur();
            photo.reset(new DocumentPravik(std::move(*dessin), true, absolu));
        }
        photo->protegerPhoto();
        return Ouvert{std::move(photo), {}};
    }
    if (!estDocument(absolu))
        return ErreurFichier{ErreurFichier::Code::lectureCorrompue,
                             QStringLiteral("Le dossier «\u00a0%1\u00a0» n’est pas un document Pravik\u00a0: il n’a pas de "
                                            "«\u00a0document.json\u00a0».")
                                 .arg(nomDe(absolu))};
    auto lu = moteur::Enveloppe::lire(absolu);
    if (!lu)
        return lu.erreur();
    // Every error of a package but memory running out comes from its header:
    // a package opened with its preview first fails here as any other.
    auto ouverture = moteur::OuverturePaquet::preparer(std::move(lu->enveloppe), {}, nomDe(absolu));
    if (!ouverture)
        return ouverture.erreur();
    if (lecture == Lecture::apercuDabord && (*ouverture)->apercu()) {
        std::unique_ptr<DocumentPravik> document(new DocumentPravik((*ouverture)->esquisse(), false, absolu));
        document->aDecoder_ = std::make_shared<const Decodage>(
            Decodage{(*ouverture)->apercu(), [ouverture = std::move(*ouverture)] { return ouverture->decoder(); }});
        return Ouvert{std::move(document), lu->avertissements};
    }
    auto dessin = (*ouverture)->decoder();
    if (!dessin)
        return dessin.erreur();
    return Ouvert{std::unique_ptr<DocumentPravik>(new DocumentPravik(std::move(*dessin), false, absolu)),
                  lu->avertissements};
}

ResultatFichier<DocumentPravik::Ouvert> DocumentPravik::ouvrirCopie(const QString& chemin)
{
    if (!estPaquet(chemin))
        return ErreurFichier{ErreurFichier::Code::lectureCorrompue,
                             QStringLiteral("«\u00a0%1\u00a0» n’est pas un document Pravik.").arg(nomDe(chemin))};
    auto ouvert = ouvrir(chemin);
    if (ouvert) {
        DocumentPravik& copie = *ouvert->document;
        copie.fichier_.clear();
        copie.nomAffiche_ = sansTitre;
    }
    return ouvert;
}

Editeur& DocumentPravik::editeur()
{
    if (!editeur_) {
        editeur_ = std::make_unique<Editeur>(*pravik_);
        editeur_->setDossierDocument(dossier());
        if (aDecoder_ && aDecoder_->apercu)
            editeur_->vue().objets().definirChargement(*aDecoder_->apercu);
    }
    return *editeur_;
}

void DocumentPravik::completer(std::unique_ptr<moteur::Pravik> decode, std::function<void()> installe)
{
    // A photo's background is known once its pixels are, and its sides may
    // differ from its header's when its orientation turns it.
    const bool memeTaille = decode->largeur() == pravik_->largeur() && decode->hauteur() == pravik_->hauteur();
    pravik_->restaurer({decode->largeur(), decode->hauteur(), decode->fond, std::move(decode->elements),
                        std::move(decode->images)});
    // The file's bytes, kept for the decoding, are freed on a worker: giving
    // back a large package's memory would hold the window up for milliseconds.
    moteur::enArrierePlan([decodage = std::exchange(aDecoder_, nullptr)] {});
    if (!editeur_) {
        installe();
        return;
    }
    if (!memeTaille)
        editeur_->vue().objets().adapterTaille();
    editeur_->vue().objets().installerElements(std::move(installe));
}

void DocumentPravik::montrerEsquisse(const QImage& esquisse)
{
    if (!aDecoder_ || !editeur_)
        return;
    // Turned when its sides' ratio is nearer the sheet's turned than as it stands.
    const double l = double(pravik_->largeur()), h = double(pravik_->hauteur());
    const double ecart = std::abs(esquisse.width() * h - esquisse.height() * l);
    const double ecartTournee = std::abs(esquisse.width() * l - esquisse.height() * h);
    if (ecartTournee < ecart) {
        pravik_->restaurer({pravik_->hauteur(), pravik_->largeur(), pravik_->fond, {}, {}});
        editeur_->vue().objets().adapterTaille();
    }
    editeur_->vue().objets().definirChargement(esquisse);
}

void DocumentPravik::setFichier(const QString& chemin)
{
    fichier_ = chemin;
    if (!chemin.isEmpty())
        nomAffiche_ = nomSansExtension(chemin);
    if (editeur_)
        editeur_->setDossierDocument(dossier());
}

QString DocumentPravik::dossier() const
{
    const QString fichier = fichier_.isEmpty() ? source_.value_or(QString()) : fichier_;
    return fichier.isEmpty() ? QString() : QFileInfo(fichier).absolutePath();
}

void DocumentPravik::protegerPhoto()
{
    if (!estPhoto_ || fichier_.isEmpty())
        return;
    source_ = fichier_;
    fichier_.clear();
    nomAffiche_ = nomSansExtension(*source_);
}

ResultatFichier<moteur::Avertissements> DocumentPravik::ecrire(const moteur::Instantane& instantane,
                                                               const QString& chemin)
{
    auto paquet = moteur::Pravik::paquet(instantane);
    if (!paquet)
        return paquet.erreur();
    return paquet->ecrire(chemin);
}

}  // namespace pravik
