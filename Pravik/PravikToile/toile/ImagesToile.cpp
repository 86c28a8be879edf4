#include "Pravik/PravikToile/toile/ImagesToile.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>
#include <algorithm>

#include "engine/fichiers/CauseFichier.h"
#include "engine/fichiers/CodecImage.h"
#include "SoclevaUI/notices/Notices.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

namespace {

// The local files a drag or a paste names whose name says they are pictures.
QStringList fichiersImages(const QMimeData& donnees)
{
    QStringList chemins;
    const QMimeDatabase types;
    for (const QUrl& url : donnees.urls()) {
        if (!url.isLocalFile())
            continue;
        const QString chemin = url.toLocalFile();
        if (types.mimeTypeForFile(chemin, QMimeDatabase::MatchExtension).name().startsWith(QLatin1String("image/")))
            chemins.append(chemin);
    }
    return chemins;
}

// Picture data held directly, PNG first: the format every program offers.
QStringList typesImages(const QMimeData& donnees)
{
    QStringList types;
    for (const QString& type : donnees.formats())
        if (type.startsWith(QLatin1String("image/")))
            types.append(type);
    std::stable_partition(types.begin(), types.end(), [](const QString& t) { return t == QLatin1String("image/png"); });
    return types;
}

// A picture this program put on the clipboard: PNG for every program, the
// encoding made only when one asks for it (a large drawing takes a while),
// and Qt's own image, from which Qt makes the other types asked for. This
// program reads the picture itself back.
class ImageCopiee final : public QMimeData {
public:
    explicit ImageCopiee(const QImage& image) : image_(image) {}
    const QImage& image() const { return image_; }
    QStringList formats() const override { return {moteur::typesImage::png, typeQt()}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type == typeQt())
            return image_;
        if (type != moteur::typesImage::png)
            return {};
        auto png = moteur::CodecImage::png(image_);
        return png ? QVariant(*png) : QVariant();
    }

private:
    static QString typeQt() { return QStringLiteral("application/x-qt-image"); }

    QImage image_;
};

void signalerIllisible(const QString& chemin, const QString& raison)
{
    socleva::Notices::shared().error(QStringLiteral("Image illisible"),
                                     QStringLiteral("«\u00a0%1\u00a0»\u00a0: %2").arg(moteur::nomAffichable(QFileInfo(chemin).fileName()), raison));
}

}  // namespace

ImagesToile::ImagesToile(VueToile& vue) : vue_(vue) {}

bool ImagesToile::offreImages(const QMimeData& donnees)
{
    return !fichiersImages(donnees).isEmpty() || !typesImages(donnees).isEmpty() || donnees.hasImage();
}

std::vector<QImage> ImagesToile::lireImages(const QMimeData& donnees)
{
    if (const auto* copiee = dynamic_cast<const ImageCopiee*>(&donnees))
        return {copiee->image()};
    std::vector<QImage> images;
    for (const QString& chemin : fichiersImages(donnees)) {
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::ReadOnly)) {
            signalerIllisible(chemin, moteur::causeFichier(fichier, moteur::Acces::lecture));
            continue;
        }
        auto image = moteur::CodecImage::image(fichier.readAll());
        if (image)
            images.push_back(std::move(*image));
        else
            signalerIllisible(chemin, image.erreur().message);
    }
    if (!images.empty())
        return images;
    // Only when no file gave a picture: a program that offers both names the
    // same picture twice.
    for (const QString& type : typesImages(donnees)) {
        if (auto image = moteur::CodecImage::image(donnees.data(type))) {
            images.push_back(std::move(*image));
            return images;
        }
    }
    if (donnees.hasImage())
        if (QImage image = qvariant_cast<QImage>(donnees.imageData()); !image.isNull())
            images.push_back(moteur::imageMoteur(std::move(image)));
    return images;
}

void ImagesToile::copierImage(const QImage& image)
{
    QGuiApplication::clipboard()->setMimeData(new ImageCopiee(image));
}

void ImagesToile::insererImage(const QImage& image, std::optional<QPointF> point)
{
    moteur::Pravik& pravik = vue_.pravik();
    const QUuid id = QUuid::createUuid();
    pravik.images.insert(id, image);
    const double W = double(pravik.largeur()), H = double(pravik.hauteur());
    const double w0 = std::max(image.width(), 1), h0 = std::max(image.height(), 1);
    const QPointF c = point.value_or(QPointF(W * 0.5, H * 0.5));
    // Within 80 % of the drawing both ways, never enlarged.
    const double s = std::min({0.8 * H / h0, 0.8 * W / w0, 1.0});
    const QPointF demi(w0 * s / 2, h0 * s / 2);
    moteur::Objet o = moteur::Objet::creer(moteur::Genre::image, c - demi, c + demi, moteur::Teinte::noir(), 4, 24);
    o.image = id;
    vue_.edition().ajouterObjet(o, QStringLiteral("Image"));
    vue_.objets().rafraichirEffets();
    vue_.atelier().choisirOutil(Outil::selection);
    vue_.edition().definirIdsSelection({o.id});
    vue_.edition().mettreAJourSelection();
}

}  // namespace pravik
