#include "Pravik/documents/DocumentPravik.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Pravik/documents/CheminOctets.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/documents/ProchaineFeuille.h"
#include "Pravik/toile/VueToile.h"
#include "engine/fichiers/CauseFichier.h"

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
            QStringLiteral("Le fichier « %1 » ne peut pas être ouvert : ce n’est pas une image lisible.")
                .arg(nomDe(chemin))};
}

ErreurFichier illisible(const QString& chemin, const QString& cause)
{
    return {ErreurFichier::Code::lectureImpossible,
            QStringLiteral("« %1 » ne peut pas être ouvert : %2.").arg(nomDe(chemin), cause)};
}

// The most bytes an image file of these sides may hold: its pixels stored
// uncompressed at 16 bits a channel, and room for metadata. Without sides
// (a header not read), those of the largest image the decoder accepts.
qint64 octetsMax(std::optional<QSize> cotes)
{
    const std::int64_t pixels = cotes ? std::int64_t(cotes->width()) * cotes->height()
                                      : moteur::LimitesDecodage{}.pixelsMax;
    return pixels * 8 + (qint64(1) << 26);
}

// The sides a photo file announces, read from its header alone.
std::optional<QSize> cotesAnnoncees(QFile& fichier)
{
    std::optional<QSize> cotes;
    // The engine's own reading of a header (HEIC's included) from the file's
    // start, else Qt's reader, which seeks to the header where it lies.
    if (const auto annoncees = moteur::CodecImage::taille(fichier.peek(std::min(fichier.size(), qint64(1) << 20))))
        cotes = annoncees;
    else if (QImageReader lecteur(&fichier); lecteur.size().isValid())
        cotes = lecteur.size();
    fichier.seek(0);
    return cotes;
}

// Reads a photo, refusing at once what cannot be one: a missing or
// forbidden file, a pipe or a device (which would block or never end), and
// a file larger than its header's sides allow. The bytes read never exceed
// the size checked, should the file grow meanwhile.
ResultatFichier<QImage> lirePhoto(const QString& chemin)
{
    const int fd = ::open(octetsDuChemin(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return illisible(chemin, moteur::causeFichier(errno, moteur::Acces::lecture, chemin));
    struct stat etat{};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        return illisible(chemin, QStringLiteral("ce n’est pas un fichier ordinaire"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile fichier;
    if (!fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return illisible(chemin, moteur::causeFichier(fichier, moteur::Acces::lecture));
    }
    const auto cotes = cotesAnnoncees(fichier);
    const qint64 limite = octetsMax(cotes);
    if (etat.st_size > limite)
        return ErreurFichier{ErreurFichier::Code::lectureTropGrande,
                             QStringLiteral("« %1 » est trop volumineux pour être ouvert : %2 (une image %3 en occupe "
                                            "au plus %4).")
                                 .arg(nomDe(chemin), moteur::enOctets(etat.st_size),
                                      cotes ? QStringLiteral("de %1 × %2 pixels")
                                                  .arg(moteur::enFrancais(cotes->width()),
                                                       moteur::enFrancais(cotes->height()))
                                            : QStringLiteral("ouvrable"),
                                      moteur::enOctets(limite))};
    const QByteArray octets = fichier.read(qint64(etat.st_size) + 1);
    if (octets.size() > etat.st_size)
        return illisible(chemin, QStringLiteral("sa taille a changé pendant la lecture"));
    auto image = moteur::CodecImage::image(octets);
    if (!image && image.erreur().code == ErreurFichier::Code::lectureCorrompue)
        return fichierCorrompu(chemin);
    return image;
}

// A folder is a document only with its header: any other folder is refused
// before a byte of it is read.
bool estDocument(const QString& dossier)
{
    return QFileInfo(QDir(dossier).filePath(QStringLiteral("document.json"))).isFile();
}

}  // namespace

QString nomSansExtension(const QString& chemin)
{
    const QString nom = QFileInfo(chemin).fileName();
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    return point > 0 ? nom.left(point) : nom;
}

bool estPaquet(const QString& chemin)
{
    return QFileInfo(chemin).isDir();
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
    const QString absolu = QFileInfo(chemin).absoluteFilePath();
    if (!estPaquet(absolu)) {
        auto image = lirePhoto(absolu);
        if (!image)
            return image.erreur();
        std::unique_ptr<DocumentPravik> photo(
            new DocumentPravik(std::make_unique<moteur::Pravik>(*image, 1.0), true, absolu));
        photo->protegerPhoto();
        return Ouvert{std::move(photo), {}};
    }
    if (!estDocument(absolu))
        return ErreurFichier{ErreurFichier::Code::lectureCorrompue,
                             QStringLiteral("Le dossier « %1 » n’est pas un document Pravik : il n’a pas de "
                                            "« document.json ».")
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
        document->aDecoder_ = std::move(*ouverture);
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
                             QStringLiteral("« %1 » n’est pas un document Pravik.").arg(nomDe(chemin))};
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
        if (aDecoder_)
            editeur_->vue().definirChargement(aDecoder_->apercu());
    }
    return *editeur_;
}

void DocumentPravik::completer(std::unique_ptr<moteur::Pravik> decode)
{
    pravik_->elements = std::move(decode->elements);
    pravik_->images = std::move(decode->images);
    aDecoder_.reset();
    if (editeur_)
        editeur_->vue().definirChargement(std::nullopt);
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
