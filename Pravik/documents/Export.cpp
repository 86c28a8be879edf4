/*
 * Turns a drawing into the bytes of an image or PDF file and writes them at a path, whose
 * extension alone decides the format. ecrireExport gets the bytes from donneesExport and goes on
 * to the disk only if that succeeded. Errors are returned to the caller, and nothing is shown to
 * the user from here.
 */
#include "Pravik/documents/Export.h"

#include <QFileInfo>
#include <QPainter>

#include "engine/raster/Raster.h"

namespace pravik {

using moteur::ResultatFichier;

namespace {

// Only what follows the last dot counts, in any case: "plan.v2.JPG" is a JPEG, and "plan" with no
// extension a PNG. "pdf" would also give PNG here, so donneesExport deals with it first.
QString typeExport(const QString& chemin)
{
    const QString extension = QFileInfo(chemin).suffix().toLower();
    if (extension == u"jpg" || extension == u"jpeg")
        return moteur::typesImage::jpeg;
    if (extension == u"heic" || extension == u"heif")
        return moteur::typesImage::heic;
    if (extension == u"tif" || extension == u"tiff")
        return moteur::typesImage::tiff;
    return moteur::typesImage::png;
}

// Paints the image over an opaque white one of the same size, so half-transparent black becomes
// mid grey. The image passed in is left unchanged.
QImage surBlanc(const QImage& image)
{
    QImage blanc = moteur::contexteBitmap(image.width(), image.height());
    blanc.fill(Qt::white);
    QPainter peintre(&blanc);
    peintre.drawImage(0, 0, image);
    return blanc;
}

}  // namespace

ResultatFichier<QByteArray> donneesExport(const moteur::Pravik& pravik, const QString& chemin)
{
    if (QFileInfo(chemin).suffix().toLower() == u"pdf")
        return pravik.pdf();
    const QString type = typeExport(chemin);
    QImage image = pravik.aplatir();
    const bool sansTransparence = type == moteur::typesImage::jpeg || type == moteur::typesImage::heic;
    if (sansTransparence && pravik.fond == moteur::Fond::transparent)
        image = surBlanc(image);
    return moteur::CodecImage::encoder(image, type, moteur::qualiteImage);
}

ResultatFichier<moteur::Avertissements> ecrireExport(const moteur::Pravik& pravik, const QString& chemin)
{
    auto donnees = donneesExport(pravik, chemin);
    if (!donnees)
        return donnees.erreur();
    return moteur::Enveloppe::fichier(*donnees).ecrire(chemin);
}

}  // namespace pravik
