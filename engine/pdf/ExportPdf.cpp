// One-page PDF export of a drawing.
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "modele/Pravik.h"
#include "raster/Raster.h"
#include "rendu/Rendu.h"

namespace moteur {

namespace {

// The PDF writer tags images and colours as device RGB: images go in as sRGB.
QImage pourPdf(const QImage& image)
{
    QImage srgb = image.convertedToColorSpace(QColorSpace::SRgb);
    srgb.setColorSpace(QColorSpace());
    return srgb;
}

}  // namespace

ResultatFichier<QByteArray> Pravik::pdf() const
{
    const double W = double(largeur_), H = double(hauteur_);
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter ecrivain(&tampon);
    ecrivain.setResolution(72);  // one drawing pixel is one point
    ecrivain.setPageLayout(QPageLayout(QPageSize(QSizeF(W, H), QPageSize::Point), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
    ecrivain.setCreator(QString());
    QPainter painter;
    if (!painter.begin(&ecrivain))
        return ErreurFichier{ErreurFichier::Code::ecritureInconnue,
                             QStringLiteral("Le PDF ne peut pas être produit.")};
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setTransform(QTransform(1, 0, 0, -1, 0, H));
    {
        Peintre peintre(painter);
        const Rectangle page(0, 0, W, H);
        if (fond == Fond::blanc)
            peintre.remplirRect(page, Qt::white);

        // Everything up to the topmost blur, pixelate or redaction box goes
        // in as one picture with the boxes applied, so that nothing they hide
        // can be read back from the file, neither pixels nor text.
        const Ressources r = ressources();
        Ressources srgb = r;
        for (auto it = srgb.images.begin(); it != srgb.images.end(); ++it)
            it.value() = pourPdf(it.value());
        std::size_t masques = 0;
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (const Objet* o = elements[i].objet(); o && estMasque(o->genre))
                masques = i + 1;
        if (masques > 0)
            peintre.dessinerImage(pourPdf(composite(page, masques, Contenu::tout, r)), page);
        for (std::size_t i = masques; i < elements.size(); ++i) {
            if (const Objet* o = elements[i].objet()) {
                Rendu::tracer(*o, peintre, srgb);
            } else if (const CalquePtr calque = elements[i].calque(); calque->visible()) {
                peintre.sauver();
                peintre.alpha(calque->opacite());
                peintre.dessinerImage(pourPdf(calque->image()), page);
                peintre.restaurer();
            }
        }
    }
    if (!painter.end())
        return ErreurFichier{ErreurFichier::Code::ecritureInconnue, QStringLiteral("Le PDF ne peut pas être produit.")};
    return tampon.data();
}

}  // namespace moteur
