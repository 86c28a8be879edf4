/*
 * Builds, combines and outlines pixel selections held as grey samples plus a bounding zone. Input
 * is first brought to grey by `enGris`; `forme` paints a path, `depuisGris` scans existing
 * samples, and `inverse` and `plus` rewrite a copy and return a new mask. Memory rows run
 * downwards while zones and points are y-up, so passing between them takes height - 1 - row.
 * `contient` answers no outside the zone and `bord` looks for outlines only in and just around it,
 * so a zone must enclose the samples that count as selected.
 */
#include "engine/selection/Masque.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <QPolygonF>

#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"

namespace moteur {

namespace {

// One threshold serves the hit test, the outline and the scanned bounds, so they agree on which
// pixels are selected.
constexpr int seuil = 128;

QImage enGris(const QImage& image) { return moteur::enGris(image, image.width(), image.height()); }

// Whole-pixel index of a coordinate, truncated toward zero and kept within
// reach of int so that any rectangle can be scanned safely.
int indice(double valeur) { return int(std::clamp(std::trunc(valeur), -1e9, 1e9)); }

// The corners of the boundary that the edge leaving grid corner `depart`
// toward `sens` lies on, going round with the selected pixels (`selectionne`,
// drawing pixels, y up) on the left. Where two selected pixels touch by a
// corner only, the way turns left, keeping them apart. Each horizontal edge
// passed is told to `prendre` by its left end.
template <class Selection, class Prise>
QPolygonF contour(const Selection& selectionne, QPoint depart, QPoint sens, const Prise& prendre)
{
    // The pixel beside grid corner `c` in the direction `d` (each coordinate ±1).
    const auto pres = [](QPoint c, QPoint d) { return c + QPoint(d.x() > 0 ? 0 : -1, d.y() > 0 ? 0 : -1); };
    // Only turns are recorded. For a lone pixel (x, y) entered at its bottom-left corner going
    // right, the list is (x+1, y), (x+1, y+1), (x, y+1), (x, y).
    QPolygonF coins;
    QPoint c = depart, d = sens;
    // The direction is part of the stopping test because an outline can pass the same corner
    // twice, where two of its pixels touch diagonally.
    do {
        if (d.y() == 0)
            prendre(QPoint(std::min(c.x(), c.x() + d.x()), c.y()));
        c += d;
        const QPoint gauche(-d.y(), d.x());
        // Looks at the two pixels ahead of the new corner. If the left one is unselected the way
        // turns left, if both are selected it turns right, otherwise it goes straight on. Testing
        // the left one first is what separates pixels that touch diagonally.
        const QPoint suivant = !selectionne(pres(c, d + gauche)) ? gauche
                               : selectionne(pres(c, d - gauche)) ? -gauche
                                                                  : d;
        if (suivant != d)
            coins << c;
        d = suivant;
    } while (c != depart || d != sens);
    return coins;
}

}  // namespace

QImage enGris(const QImage& image, int largeur, int hauteur)
{
    if (image.format() == formatGris && image.width() == largeur && image.height() == hauteur)
        return image;
    // The raster starts black, so transparent parts of the image come out as unselected.
    QImage gris = toileGrise(largeur, hauteur);
    Peintre(gris).dessinerImage(image, Rectangle(0, 0, largeur, hauteur));
    return gris;
}

QImage toileGrise(std::int64_t largeur, std::int64_t hauteur) { return rasterVierge(largeur, hauteur, formatGris); }

std::optional<Masque> Masque::forme(const QPainterPath& chemin, QSizeF taille)
{
    const Rectangle toile(0, 0, taille.width(), taille.height());
    const Rectangle zone = Rectangle::depuis(chemin.boundingRect()).intersection(toile).entier();
    // Checked before any raster is allocated, so a path off the canvas costs nothing.
    if (zone.estNul() || zone.largeur < 1 || zone.hauteur < 1)
        return std::nullopt;
    QImage image = toileGrise(std::int64_t(taille.width()), std::int64_t(taille.height()));
    // White on black makes each sample the pixel's coverage. The zone comes from the path's box,
    // so it can include edge pixels below 128.
    Peintre(image).remplir(chemin, Qt::white);
    return Masque{image, zone};
}

Masque Masque::tout(QSizeF taille)
{
    // Sides of at least 1 leave `forme` a whole pixel to select, which the dereference below
    // relies on.
    const QSizeF cote(std::max(taille.width(), 1.0), std::max(taille.height(), 1.0));
    QPainterPath chemin;
    chemin.addRect(QRectF(QPointF(0, 0), cote));
    return *forme(chemin, cote);
}

std::optional<QRect> cadreEchantillons(const QImage& gris, int seuil, const QRect& dans)
{
    // Clipping to the image keeps the column indices inside each scan line.
    const QRect zone = dans.intersected(gris.rect());
    int c0 = INT32_MAX, c1 = -1, r0 = INT32_MAX, r1 = -1;
    for (int r = zone.top(); r <= zone.bottom(); ++r) {
        const uchar* ligne = gris.constScanLine(r);
        int premiere = zone.left();
        while (premiere <= zone.right() && ligne[premiere] < seuil)
            ++premiere;
        if (premiere > zone.right())
            continue;
        int derniere = zone.right();
        // This needs no bound: the sample at `premiere` reaches the threshold and stops it.
        while (ligne[derniere] < seuil)
            --derniere;
        c0 = std::min(c0, premiere);
        c1 = std::max(c1, derniere);
        r0 = std::min(r0, r);
        r1 = r;
    }
    if (c1 < 0)
        return std::nullopt;
    // QRect takes both corners as included: columns 3 to 5 give a width of 3.
    return QRect(QPoint(c0, r0), QPoint(c1, r1));
}

std::optional<Masque> Masque::depuisGris(const QImage& gris)
{
    if (gris.isNull() || gris.height() == 0)
        return std::nullopt;
    const QImage image = enGris(gris);
    const auto cadre = cadreEchantillons(image, seuil, image.rect());
    if (!cadre)
        return std::nullopt;
    const int h = image.height();
    // The last row becomes the lowest y: in an image 10 high, rows 2 to 4 give y = 10 - 1 - 4 = 5
    // and a height of 3.
    return Masque{image, Rectangle(cadre->left(), h - 1 - cadre->bottom(), cadre->width(), cadre->height())};
}

bool Masque::contient(QPointF point) const
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !zone.contient(point))
        return false;
    const int x = indice(point.x());
    const int r = image.height() - 1 - indice(point.y());
    if (x < 0 || r < 0 || x >= image.width() || r >= image.height())
        return false;
    // One pixel is cut out before the conversion, so a hit test never converts a whole image.
    return enGris(image.copy(x, r, 1, 1)).constScanLine(0)[0] >= seuil;
}

std::optional<Masque> Masque::inverse() const
{
    // `enGris` may return the mask's own samples, shared; `scanLine` detaches them before the
    // first write, leaving this mask unchanged.
    QImage inverse = enGris(image);
    for (int r = 0; r < inverse.height(); ++r) {
        uchar* ligne = inverse.scanLine(r);
        for (int c = 0; c < inverse.width(); ++c)
            ligne[c] = uchar(255 - ligne[c]);
    }
    // The zone must be scanned afresh, as the selected pixels are now the others: 127 becomes 128
    // and 128 becomes 127, so the yes/no reading flips exactly.
    return depuisGris(inverse);
}

Masque Masque::plus(const Masque& autre) const
{
    QImage union_ = enGris(image);
    const QImage ajout = enGris(autre.image, union_.width(), union_.height());
    for (int r = 0; r < union_.height(); ++r) {
        uchar* ligne = union_.scanLine(r);
        const uchar* autreLigne = ajout.constScanLine(r);
        // The maximum keeps overlapping soft edges from adding up: 100 and 90 give 100, not 190.
        for (int c = 0; c < union_.width(); ++c)
            ligne[c] = std::max(ligne[c], autreLigne[c]);
    }
    return Masque{union_, zone.reunion(autre.zone)};
}

QPainterPath Masque::bord() const
{
    QPainterPath chemin;
    if (image.isNull() || zone.estNul())
        return chemin;
    const QImage gris = enGris(image);
    const int l = gris.width(), h = gris.height();
    // Pixels beyond the image count as unselected, so a selection touching the image's border
    // still gets a closed outline.
    const auto selectionne = [&](QPoint p) {
        return p.x() >= 0 && p.x() < l && p.y() >= 0 && p.y() < h && gris.constScanLine(h - 1 - p.y())[p.x()] >= seuil;
    };
    // The zone grown by one pixel on every side, kept on the image: the
    // horizontal edges on its grid lines, each taken into one outline.
    const int x0 = std::max(0, indice(zone.minX()) - 1), x1 = std::min(l, indice(zone.maxX()) + 1);
    const int y0 = std::max(0, indice(zone.minY()) - 1), y1 = std::min(h, indice(zone.maxY()) + 1);
    if (x1 <= x0 || y1 < y0)
        return chemin;
    // One flag per horizontal edge; there is one more grid line than rows, so a window of 5
    // columns and 5 rows needs 30.
    std::vector<bool> prises(std::size_t(x1 - x0) * std::size_t(y1 - y0 + 1));
    const auto rang = [&](QPoint p) { return std::size_t(p.y() - y0) * std::size_t(x1 - x0) + std::size_t(p.x() - x0); };
    // An outline is followed across the whole image and may leave the window; edges out there have
    // no flag and are ignored.
    const auto prendre = [&](QPoint gauche) {
        if (gauche.x() >= x0 && gauche.x() < x1 && gauche.y() >= y0 && gauche.y() <= y1)
            prises[rang(gauche)] = true;
    };
    for (int y = y1; y >= y0; --y)
        for (int x = x0; x < x1; ++x) {
            // A horizontal edge lies where the pixels above and below the grid line differ. Every
            // closed outline has such edges, so none inside the window is missed, and the flags
            // stop one from being added twice.
            const bool dessus = selectionne({x, y});
            if (dessus == selectionne({x, y - 1}) || prises[rang({x, y})])
                continue;
            // The selected pixel must be on the left of the walk: rightwards when it is above the
            // edge, leftwards from the edge's right end when it is below.
            chemin.addPolygon(dessus ? contour(selectionne, {x, y}, {1, 0}, prendre)
                                     : contour(selectionne, {x + 1, y}, {-1, 0}, prendre));
            // Adds the side from the last corner back to the first, which the polygon lacks.
            chemin.closeSubpath();
        }
    return chemin;
}

}  // namespace moteur
