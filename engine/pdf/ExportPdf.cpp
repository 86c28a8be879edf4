// One-page PDF export of a drawing.
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegion>
#include <set>

#include "engine/modele/Pravik.h"
#include "engine/raster/Raster.h"
#include "engine/rendu/Bornes.h"
#include "engine/rendu/Rendu.h"

namespace moteur {

namespace {

// The PDF writer tags images and colours as device RGB: images go in as sRGB.
QImage pourPdf(const QImage& image)
{
    QImage srgb = image.convertedToColorSpace(QColorSpace::SRgb);
    srgb.setColorSpace(QColorSpace());
    return srgb;
}

// What goes into the page flattened rather than as vector objects and
// layers: the areas of the boxes below `masques` and of every object of that
// part of the stack that reaches into one, whole, since a text half under a
// box must not be readable either. An object that reaches into such an
// object's area joins too, so that nothing is drawn both ways.
struct Aplatis {
    QRegion region;                // in drawing pixels
    std::set<std::size_t> objets;  // element indices
};

Aplatis aplatisSousBoites(const std::vector<Element>& elements, std::size_t masques, const Rectangle& page)
{
    Aplatis a;
    const QRect bornes = page.entier().versQRectF().toRect();
    const auto ajouter = [&](const Rectangle& zone, std::size_t i) {
        a.region += zone.agrandi(2, 2).entier().versQRectF().toRect().intersected(bornes);
        a.objets.insert(i);
    };
    for (std::size_t i = 0; i < masques; ++i)
        if (const Objet* o = elements[i].objet(); o && estMasque(o->genre))
            ajouter(Rendu::zone(*o), i);
    for (bool encore = true; encore;) {
        encore = false;
        for (std::size_t i = 0; i < masques; ++i) {
            const Objet* o = elements[i].objet();
            if (o && !a.objets.count(i) && a.region.intersects(Rendu::zone(*o).entier().versQRectF().toRect())) {
                ajouter(Rendu::zone(*o), i);
                encore = true;
            }
        }
    }
    return a;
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
        // Colours go in as sRGB, as the pictures do: one colour looks the same in both.
        peintre.convertirCouleurs(espaceTravail().transformationToColorSpace(QColorSpace::SRgb));
        const Rectangle page(0, 0, W, H);
        if (fond == Fond::blanc)
            peintre.remplirRect(page, Qt::white);

        const Ressources r = ressources();
        Ressources srgb = r;
        for (auto it = srgb.images.begin(); it != srgb.images.end(); ++it)
            it.value() = pourPdf(it.value());
        std::size_t masques = 0;
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (const Objet* o = elements[i].objet(); o && estMasque(o->genre))
                masques = i + 1;
        const Aplatis aplatis = aplatisSousBoites(elements, masques, page);

        // Below the topmost box, every element goes in as usual except where
        // it is flattened: a layer with those areas cut out, an object not at
        // all. At the topmost box, the flattened areas go in as pictures with
        // the boxes applied, so that nothing they hide can be read back from
        // the file, neither pixels nor text.
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (i == masques)
                for (const QRect& morceau : aplatis.region)
                    peintre.dessinerImage(pourPdf(composite(Rectangle::depuis(morceau), masques, Contenu::tout, r)),
                                          Rectangle::depuis(morceau));
            if (const Objet* o = elements[i].objet()) {
                if (i >= masques || !aplatis.objets.count(i))
                    Rendu::tracer(*o, peintre, srgb);
            } else if (const CalquePtr calque = elements[i].calque(); calque->visible()) {
                QImage image = calque->image();
                if (i < masques)
                    for (const QRect& morceau : aplatis.region)
                        Peintre(image).effacerRect(Rectangle::depuis(morceau));
                peintre.sauver();
                peintre.alpha(calque->opacite());
                peintre.dessinerImage(pourPdf(image), page);
                peintre.restaurer();
            }
        }
    }
    if (!painter.end())
        return ErreurFichier{ErreurFichier::Code::ecritureInconnue, QStringLiteral("Le PDF ne peut pas être produit.")};
    return tampon.data();
}

}  // namespace moteur
