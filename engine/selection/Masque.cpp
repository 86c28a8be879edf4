#include "engine/selection/Masque.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"

namespace moteur {

namespace {

constexpr int seuil = 128;

QImage enGris(const QImage& image) { return moteur::enGris(image, image.width(), image.height()); }

// Whole-pixel index of a coordinate, truncated toward zero and kept within
// reach of int so that any rectangle can be scanned safely.
int indice(double valeur) { return int(std::clamp(std::trunc(valeur), -1e9, 1e9)); }

}  // namespace

QImage enGris(const QImage& image, int largeur, int hauteur)
{
    if (image.format() == formatGris && image.width() == largeur && image.height() == hauteur)
        return image;
    QImage gris = toileGrise(largeur, hauteur);
    Peintre(gris).dessinerImage(image, Rectangle(0, 0, largeur, hauteur));
    return gris;
}

QImage toileGrise(std::int64_t largeur, std::int64_t hauteur) { return rasterVierge(largeur, hauteur, formatGris); }

std::optional<Masque> Masque::forme(const QPainterPath& chemin, QSizeF taille)
{
    const Rectangle toile(0, 0, taille.width(), taille.height());
    const Rectangle zone = Rectangle::depuis(chemin.boundingRect()).intersection(toile).entier();
    if (zone.estNul() || zone.largeur < 1 || zone.hauteur < 1)
        return std::nullopt;
    QImage image = toileGrise(std::int64_t(taille.width()), std::int64_t(taille.height()));
    Peintre(image).remplir(chemin, Qt::white);
    return Masque{image, zone};
}

Masque Masque::tout(QSizeF taille)
{
    const QSizeF cote(std::max(taille.width(), 1.0), std::max(taille.height(), 1.0));
    QPainterPath chemin;
    chemin.addRect(QRectF(QPointF(0, 0), cote));
    return *forme(chemin, cote);
}

std::optional<QRect> cadreEchantillons(const QImage& gris, int seuil, const QRect& dans)
{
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
        while (ligne[derniere] < seuil)
            --derniere;
        c0 = std::min(c0, premiere);
        c1 = std::max(c1, derniere);
        r0 = std::min(r0, r);
        r1 = r;
    }
    if (c1 < 0)
        return std::nullopt;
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
    return enGris(image.copy(x, r, 1, 1)).constScanLine(0)[0] >= seuil;
}

std::optional<Masque> Masque::inverse() const
{
    QImage inverse = enGris(image);
    for (int r = 0; r < inverse.height(); ++r) {
        uchar* ligne = inverse.scanLine(r);
        for (int c = 0; c < inverse.width(); ++c)
            ligne[c] = uchar(255 - ligne[c]);
    }
    return depuisGris(inverse);
}

Masque Masque::plus(const Masque& autre) const
{
    QImage union_ = enGris(image);
    const QImage ajout = enGris(autre.image, union_.width(), union_.height());
    for (int r = 0; r < union_.height(); ++r) {
        uchar* ligne = union_.scanLine(r);
        const uchar* autreLigne = ajout.constScanLine(r);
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
    const auto sel = [&](int c, int r) {
        return c >= 0 && c < l && r >= 0 && r < h && gris.constScanLine(r)[c] >= seuil;
    };
    // The zone grown by one pixel on every side, kept on the image.
    const int c0 = std::max(0, indice(zone.minX()) - 1);
    const int c1 = std::min(l, indice(zone.maxX()) + 1);
    const int r0 = std::max(0, h - indice(zone.maxY()) - 1);
    const int r1 = std::min(h, h - indice(zone.minY()) + 1);
    for (int r = r0; r <= r1; ++r) {
        const int y = h - r;  // the grid line above memory row r
        int debut = -1;
        for (int c = c0; c <= c1; ++c) {
            const bool bordure = c < c1 && sel(c, r) != sel(c, r - 1);
            if (bordure && debut < 0)
                debut = c;
            if (!bordure && debut >= 0) {
                chemin.moveTo(debut, y);
                chemin.lineTo(c, y);
                debut = -1;
            }
        }
        if (r == h)
            continue;
        for (int c = c0; c <= c1; ++c) {
            if (sel(c, r) != sel(c - 1, r)) {
                chemin.moveTo(c, y);
                chemin.lineTo(c, y - 1);
            }
        }
    }
    return chemin;
}

}  // namespace moteur
