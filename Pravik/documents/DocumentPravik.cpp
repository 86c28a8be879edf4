#include "documents/DocumentPravik.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "documents/Editeur.h"
#include "documents/ProchaineFeuille.h"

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

ErreurFichier fichierCorrompu(const QString& chemin)
{
    return {ErreurFichier::Code::lectureCorrompue,
            QStringLiteral("Le fichier « %1 » ne peut pas être ouvert : ce n’est pas une image lisible.")
                .arg(QFileInfo(chemin).fileName())};
}

ResultatFichier<QImage> lirePhoto(const QString& chemin)
{
    QFile fichier(chemin);
    if (!QFileInfo(chemin).isFile() || !fichier.open(QIODevice::ReadOnly))
        return fichierCorrompu(chemin);
    auto image = moteur::CodecImage::image(fichier.readAll());
    if (!image && image.erreur().code == ErreurFichier::Code::lectureCorrompue)
        return fichierCorrompu(chemin);
    return image;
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

ResultatFichier<DocumentPravik::Ouvert> DocumentPravik::ouvrir(const QString& chemin)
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
    auto lu = moteur::Enveloppe::lire(absolu);
    if (!lu)
        return lu.erreur();
    auto dessin = moteur::Pravik::lire(lu->enveloppe, {}, QFileInfo(absolu).fileName());
    if (!dessin)
        return dessin.erreur();
    return Ouvert{std::unique_ptr<DocumentPravik>(new DocumentPravik(std::move(*dessin), false, absolu)),
                  lu->avertissements};
}

ResultatFichier<DocumentPravik::Ouvert> DocumentPravik::ouvrirCopie(const QString& chemin)
{
    if (!estPaquet(chemin))
        return ErreurFichier{ErreurFichier::Code::lectureCorrompue,
                             QStringLiteral("« %1 » n’est pas un document Pravik.").arg(QFileInfo(chemin).fileName())};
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
    if (!editeur_)
        editeur_ = std::make_unique<Editeur>(*pravik_);
    return *editeur_;
}

void DocumentPravik::setFichier(const QString& chemin)
{
    fichier_ = chemin;
    if (!chemin.isEmpty())
        nomAffiche_ = nomSansExtension(chemin);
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
