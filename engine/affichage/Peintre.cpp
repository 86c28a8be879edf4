/*
 * Wraps a QPainter, its own opened on an image or one lent by the caller, in drawing calls that
 * take y-up coordinates. The transform found at the start is kept in `depart_`, and `placer`
 * returns to it. Fill and stroke colours go through `enSortie`, which applies the transformation
 * given to `convertirCouleurs`; images are drawn with their pixels as they are. `tracer` keeps its
 * last pen for the next stroke, so whatever changes output colours must drop that pen.
 */
#include "engine/affichage/Peintre.h"

#include <QPen>

namespace moteur {

Peintre::Peintre(QImage& cible) : painter_(&propre_)
{
    propre_.begin(&cible);
    // Maps y to height - y: in an image 100 high, y = 0 falls on the bottom edge and y = 100 on
    // the top one.
    depart_ = QTransform(1, 0, 0, -1, 0, cible.height());
    propre_.setTransform(depart_);
    propre_.setRenderHint(QPainter::Antialiasing, true);
    propre_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// The state saved here is restored by the destructor, so calls to `sauver` and `restaurer` must
// balance in between.
Peintre::Peintre(QPainter& existant) : painter_(&existant), depart_(existant.transform()) { painter_->save(); }

Peintre::~Peintre()
{
    if (painter_ == &propre_)
        propre_.end();
    else
        painter_->restore();
}

void Peintre::sauver() { painter_->save(); }
void Peintre::restaurer() { painter_->restore(); }
void Peintre::translater(double dx, double dy) { painter_->translate(dx, dy); }
// Starts again from `depart_`, dropping translations and scales made since, where `translater`
// adds to them.
void Peintre::placer(double dx, double dy) { painter_->setTransform(QTransform(depart_).translate(dx, dy)); }
void Peintre::mettreAEchelle(double sx, double sy) { painter_->scale(sx, sy); }
void Peintre::fusion(ModeFusion mode) { painter_->setCompositionMode(composition(mode)); }
void Peintre::alpha(double valeur) { painter_->setOpacity(valeur); }
void Peintre::lissage(bool actif) { painter_->setRenderHint(QPainter::Antialiasing, actif); }
void Peintre::interpolation(bool lisse) { painter_->setRenderHint(QPainter::SmoothPixmapTransform, lisse); }

QPainter::CompositionMode Peintre::composition(ModeFusion mode)
{
    switch (mode) {
    case ModeFusion::copie: return QPainter::CompositionMode_Source;
    case ModeFusion::effacer: return QPainter::CompositionMode_Clear;
    case ModeFusion::destinationHors: return QPainter::CompositionMode_DestinationOut;
    case ModeFusion::produit: return QPainter::CompositionMode_Multiply;
    case ModeFusion::normal: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

void Peintre::remplirRect(const Rectangle& r, const QColor& couleur)
{
    painter_->fillRect(r.standard().versQRectF(), enSortie(couleur));
}

void Peintre::remplirEllipse(const Rectangle& r, const QColor& couleur)
{
    QPainterPath chemin;
    chemin.addEllipse(r.standard().versQRectF());
    remplir(chemin, couleur);
}

void Peintre::remplir(const QPainterPath& chemin, const QColor& couleur)
{
    // Works on a copy because the fill rule belongs to the path; a path's default odd-even rule
    // would leave holes where its parts overlap.
    QPainterPath enroulement = chemin;
    enroulement.setFillRule(Qt::WindingFill);
    painter_->fillPath(enroulement, enSortie(couleur));
}

void Peintre::tracer(const QPainterPath& chemin, const StyleTrait& style)
{
    const StyleTrait& s = styleDuStylo_;
    // Only the width may differ for the pen to be reused. Dashes rule it out, since their pattern
    // is divided by the width and would have to be rebuilt.
    if (stylo_ && style.tirets.empty() && s.tirets.empty() && style.couleur == s.couleur && style.bouts == s.bouts &&
        style.jonctions == s.jonctions && style.limiteOnglet == s.limiteOnglet) {
        stylo_->setWidthF(style.largeur);
        styleDuStylo_.largeur = style.largeur;
        painter_->strokePath(chemin, *stylo_);
        return;
    }
    QPen stylo(enSortie(style.couleur), style.largeur, Qt::SolidLine, style.bouts, style.jonctions);
    stylo.setMiterLimit(style.limiteOnglet);
    if (!style.tirets.empty()) {
        // Qt measures dashes in pen widths; ours are in pixels.
        const double unite = style.largeur > 0 ? style.largeur : 1;
        // With a width of 2, dashes of 6 and 3 become 3 and 1.5, and a phase of 4 becomes 2. A
        // zero width divides by 1 instead.
        QList<qreal> motif;
        for (double t : style.tirets)
            motif.append(t / unite);
        if (motif.size() % 2)
            motif.append(motif);  // an odd list repeats, as a dash array does
        stylo.setDashPattern(motif);
        stylo.setDashOffset(style.phaseTirets / unite);
    }
    painter_->strokePath(chemin, stylo);
    stylo_ = stylo;
    styleDuStylo_ = style;
}

void Peintre::effacerRect(const Rectangle& r)
{
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_Clear);
    painter_->fillRect(r.standard().versQRectF(), Qt::transparent);
    painter_->restore();
}

void Peintre::dessinerImage(const QImage& image, const Rectangle& r)
{
    // Under the y-up flip an image would come out mirrored: flip it back locally
    // so that its first memory row lands at the top of the rectangle.
    const Rectangle s = r.standard();
    painter_->save();
    // For a rectangle at y = 10 and 40 high, the origin moves to y = 50 and the rows then run down
    // to 10.
    painter_->translate(s.x, s.y + s.hauteur);
    painter_->scale(1, -1);
    painter_->drawImage(QRectF(0, 0, s.largeur, s.hauteur), image);
    painter_->restore();
}

void Peintre::dessinerPixels(const QImage& image, const QRect& pixels)
{
    painter_->save();
    // With the identity transform, `pixels` names the same place in the image and on the target.
    painter_->resetTransform();
    painter_->drawImage(pixels.topLeft(), image, pixels);
    painter_->restore();
}

void Peintre::remplirImage(const QPainterPath& chemin, const QImage& image, const Rectangle& r)
{
    // The image's first memory row at the top of the rectangle, as `dessinerImage` lays it.
    const Rectangle s = r.standard();
    QBrush motif(image);
    // An image of 200 by 100 over a rectangle of 100 by 50 at (10, 20) gets factors 0.5 and -0.5:
    // its first pixel lands at (10, 70). The image must not be empty, as its size divides.
    motif.setTransform(QTransform(s.largeur / image.width(), 0, 0, -s.hauteur / image.height(), s.x, s.y + s.hauteur));
    QPainterPath enroulement = chemin;
    enroulement.setFillRule(Qt::WindingFill);
    painter_->fillPath(enroulement, motif);
}

void Peintre::convertirCouleurs(const QColorTransform& transformation)
{
    versSortie_ = transformation;
    // The kept pen holds a colour already converted the former way, while `tracer` compares
    // unconverted ones and would reuse it.
    stylo_.reset();
}

QColor Peintre::enSortie(const QColor& couleur) const
{
    return versSortie_ ? versSortie_->map(couleur.toExtendedRgb()).toRgb() : couleur;
}

}  // namespace moteur
