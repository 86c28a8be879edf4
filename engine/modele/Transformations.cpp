// Whole-drawing snapshots, transforms and colour adjustments of `Pravik`.
#include <QTransform>
#include <cmath>

#include "engine/modele/Pravik.h"
#include "engine/raster/Raster.h"
#include "engine/reglages/Reglages.h"
#include "engine/rendu/Bornes.h"

namespace moteur {

// The braces fill EtatPravik in the order its fields are declared, so reordering those fields
// means reordering this list.
EtatPravik Pravik::etat() const { return {largeur_, hauteur_, fond, elements, images}; }

// Puts back what etat() took. The five values go together: objects name bitmaps by identifier in
// the image table, and coordinates make sense only with the matching size.
void Pravik::restaurer(const EtatPravik& etat)
{
    largeur_ = etat.largeur;
    hauteur_ = etat.hauteur;
    fond = etat.fond;
    elements = etat.elements;
    images = etat.images;
}

// Common path of the crops, resizes, turns, mirrors and colour changes below: bitmaps first, then
// the elements in their existing order, and the size last.
void Pravik::transformer(const Transformation& t)
{
    // Old bitmap identifier to new one. It stays empty when the transformation has no image
    // function, and objects then keep their references.
    QHash<QUuid, QUuid> renommage;
    if (t.image) {
        // The loop inserts into the table, so it walks a copy taken beforehand; the new entries
        // are not visited and transformed a second time.
        const auto anciennes = images;
        for (auto it = anciennes.cbegin(); it != anciennes.cend(); ++it) {
            const QUuid nouvel = QUuid::createUuid();
            images.insert(nouvel, t.image(it.value()));
            renommage.insert(it.key(), nouvel);
        }
    }

    std::vector<Element> nouveaux;
    nouveaux.reserve(elements.size());
    for (const Element& e : elements) {
        if (const CalquePtr ancien = e.calque()) {
            // One layer at a time, so the full-size images never add up.
            auto calque = CalquePeinture::creer(ancien->id(), t.largeur, t.hauteur, t.recopier(ancien->image()));
            // A layer keeps its identifier, unlike a bitmap. Name, opacity and visibility are not
            // given to creer, so they are carried over one by one.
            calque->setNom(ancien->nom());
            calque->setOpacite(ancien->opacite());
            calque->setVisible(ancien->visible());
            nouveaux.emplace_back(std::move(calque));
        } else {
            nouveaux.emplace_back(transformerObjet(*e.objet(), t, renommage));
        }
    }
    elements = std::move(nouveaux);
    // Old bitmaps go only after the objects point to the new ones. Bitmaps no object uses were
    // transformed too, so the table keeps its count.
    for (auto it = renommage.cbegin(); it != renommage.cend(); ++it)
        images.remove(it.key());
    largeur_ = t.largeur;
    hauteur_ = t.hauteur;
}

Objet Pravik::transformerObjet(Objet o, const Transformation& t, const QHash<QUuid, QUuid>& renommage) const
{
    // This comes before the fixed-geometry exit because a colour change also renames bitmaps. An
    // identifier missing from the map is left as it is.
    if (o.image && renommage.contains(*o.image))
        o.image = renommage.value(*o.image);
    if (t.geometrieFixe)
        return o;
    if (o.genre == Genre::texte) {
        // A text is never turned, mirrored or stretched: its top-left point goes
        // to the top-left corner of the box its former layout box becomes.
        const Rectangle b = Rendu::zoneBrute(o);
        // A turn or mirror can swap the corners, so the new top-left is the smallest x and, y
        // being up, the largest y. Half turn of a 100 by 80 drawing: a box from (10, 20) to (40,
        // 30) gives (90, 60) and (60, 50), so the corner is (60, 60).
        const QPointF p = t.placer({b.minX(), b.minY()}), q = t.placer({b.maxX(), b.maxY()});
        // The layout box's sides carry rounding noise; snapping the corner to
        // a 1/65536-pixel grid lets opposite turns give back the very same
        // coordinates.
        const auto grille = [](double v) { return std::round(v * 65536) / 65536; };
        const QPointF coin(grille(std::min(p.x(), q.x())), grille(std::max(p.y(), q.y())));
        const QPointF versB = o.b - o.a;
        // The move carries the points and the control point along. Adding a difference can miss
        // the target by a rounding error, so a and b are then set from the snapped corner itself.
        o.deplacer(coin.x() - o.a.x(), coin.y() - o.a.y());
        o.a = coin;
        o.b = coin + versB;
    } else {
        o.a = t.placer(o.a);
        o.b = t.placer(o.b);
        for (QPointF& p : o.points)
            p = t.placer(p);
        if (o.controle)
            o.controle = t.placer(*o.controle);
    }
    // The factor is 1 except in changerTaille, so other operations keep thickness and font size.
    o.epaisseur *= t.facteurTrait;
    o.taillePolice *= t.facteurTrait;
    return o;
}

namespace {

// A new full-size layer image with `ancien` drawn scaled into `zone`.
QImage dessineDans(std::int64_t largeur, std::int64_t hauteur, const QImage& ancien, const Rectangle& zone)
{
    QImage nouveau = contexteBitmap(largeur, hauteur);
    Peintre peintre(nouveau);
    peintre.dessinerImage(ancien, zone);
    return nouveau;
}

}  // namespace

void Pravik::recadrer(const Rectangle& zone)
{
    const double W = double(largeur_), H = double(hauteur_);
    // The part of the crop outside the drawing is cut off; a crop wholly outside leaves nothing
    // and the drawing stays unchanged.
    const Rectangle r = zone.entier().intersection(Rectangle(0, 0, W, H));
    if (r.estNul() || r.largeur < 1 || r.hauteur < 1)
        return;
    const auto l = std::int64_t(r.largeur), h = std::int64_t(r.hauteur);
    transformer({l, h, {}, false, 1,
                 [=](const QImage& ancien) {
                     // Pixels move one to one.
                     QImage nouveau = contexteBitmap(l, h);
                     // The negative offsets bring the crop's corner to (0, 0), the same shift the
                     // geometry gets below.
                     copierDans(nouveau, ancien, -int(r.x), -int(r.y));
                     return nouveau;
                 },
                 [r](QPointF p) { return QPointF(p.x() - r.x, p.y() - r.y); }});
}

void Pravik::changerTaille(std::int64_t largeur, std::int64_t hauteur)
{
    if (largeur < 1 || hauteur < 1)
        return;
    const double sx = double(largeur) / double(largeur_), sy = double(hauteur) / double(hauteur_);
    // Thickness has no direction, so it takes the geometric mean of both scales: 100 by 100 made
    // 400 by 100 gives sqrt(4 * 1) = 2. The empty image function keeps the bitmaps; only the boxes
    // showing them are scaled.
    transformer({largeur, hauteur, {}, false, std::sqrt(sx * sy),
                 // A new layer scales the image it is given to its own size.
                 [](const QImage& ancien) { return ancien; },
                 [sx, sy](QPointF p) { return QPointF(p.x() * sx, p.y() * sy); }});
}

void Pravik::changerFeuille(std::int64_t largeur, std::int64_t hauteur, QPointF ancrage)
{
    if (largeur < 1 || hauteur < 1)
        return;
    const double W = double(largeur_), H = double(hauteur_);
    // The anchor is the share of the added space put left of and below the drawing. Going from 100
    // to 160 wide with 0.5 shifts the content by 30; going to 60 shifts it by -20, cutting both
    // sides equally.
    const double fx = ancrage.x() * (double(largeur) - W), fy = ancrage.y() * (double(hauteur) - H);
    transformer({largeur, hauteur, {}, false, 1,
                 [=](const QImage& ancien) { return dessineDans(largeur, hauteur, ancien, Rectangle(fx, fy, W, H)); },
                 [fx, fy](QPointF p) { return QPointF(p.x() + fx, p.y() + fy); }});
}

void Pravik::pivoter(Rotation rotation)
{
    const double W = double(largeur_), H = double(hauteur_);
    const bool quart = rotation != Rotation::demiTour;
    std::function<QPointF(QPointF)> placer;
    // These formulas must match the pixel turns in tourner. With y up, a clockwise turn of a 100
    // by 80 drawing sends its top-left (0, 80) to (80, 100), the top-right of the new 80 by 100
    // sheet.
    switch (rotation) {
    case Rotation::droite: placer = [W](QPointF p) { return QPointF(p.y(), W - p.x()); }; break;
    case Rotation::gauche: placer = [H](QPointF p) { return QPointF(H - p.y(), p.x()); }; break;
    case Rotation::demiTour: placer = [W, H](QPointF p) { return QPointF(W - p.x(), H - p.y()); }; break;
    }
    const auto tourne = [rotation](const QImage& i) { return tourner(i, rotation); };
    transformer({quart ? hauteur_ : largeur_, quart ? largeur_ : hauteur_, tourne, false, 1, tourne, placer});
}

void Pravik::retourner(bool horizontal)
{
    const double W = double(largeur_), H = double(hauteur_);
    const auto miroite = [horizontal](const QImage& i) { return miroir(i, horizontal); };
    std::function<QPointF(QPointF)> placer;
    if (horizontal)
        placer = [W](QPointF p) { return QPointF(W - p.x(), p.y()); };
    else
        placer = [H](QPointF p) { return QPointF(p.x(), H - p.y()); };
    transformer({largeur_, hauteur_, miroite, false, 1, miroite, placer});
}

// Turns and mirrors move pixels one to one (Qt's exact 90° paths), so that
// opposite operations give back the very same bytes.
QImage Pravik::tourner(const QImage& image, Rotation rotation)
{
    // Image rows run downwards, so a positive Qt angle appears clockwise and 270 is the
    // anticlockwise quarter turn.
    const qreal angle = rotation == Rotation::droite ? 90 : rotation == Rotation::gauche ? 270 : 180;
    QImage tournee = image.transformed(QTransform().rotate(angle));
    // This only labels the result with the source's colour space; no pixel value is converted.
    tournee.setColorSpace(image.colorSpace());
    return tournee;
}

// Exactly one axis is flipped: false means top to bottom, not an unchanged image.
QImage Pravik::miroir(const QImage& image, bool horizontal) { return image.mirrored(horizontal, !horizontal); }

void Pravik::regler(double lumiere, double contraste, double couleurs)
{
    filtrer(reglages::reglage(lumiere, contraste, couleurs));
}

void Pravik::ajusterAuto()
{
    // One correction, judged on the whole drawing, for every bitmap.
    if (const auto filtre = reglages::ajustementAuto(imageSousMasques()))
        filtrer(*filtre);
}

// Filters layers and bitmaps only; object colours and the background stay as they are. The
// fixed-geometry flag returns objects before any text corner is snapped.
void Pravik::filtrer(const reglages::Filtre& filtre)
{
    const auto applique = [filtre](const QImage& i) { return reglages::appliquer(filtre, i); };
    transformer({largeur_, hauteur_, applique, true, 1, applique, [](QPointF p) { return p; }});
}

}  // namespace moteur
