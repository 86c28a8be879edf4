#include "engine/correction/Correcteur.h"

#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/raster/Raster.h"

namespace moteur {

namespace {

constexpr std::size_t niveauxMax = 25;
// A pixel is known when its coverage s / 255 is at most 0.02, that is unless
// its mask sample is 6 or more: faint antialiased edges keep their own colour.
constexpr uchar echantillonConnuMax = 5;
constexpr int passesBase = 60;
constexpr int passesGrossieres = 30;

// One level of the pyramid: premultiplied colours as floats (four per pixel,
// memory order) and how much of each pixel is known, 0 to 1.
struct Niveau {
    int largeur = 0, hauteur = 0;
    std::vector<float> couleur;
    std::vector<float> poids;

    std::size_t indice(int x, int y) const { return std::size_t(y) * std::size_t(largeur) + std::size_t(x); }
};

Rectangle rectangleDeTravail(const Rectangle& zone, int largeur, int hauteur)
{
    const double marge = std::max(24.0, 0.6 * std::max(zone.largeur, zone.hauteur));
    return zone.agrandi(marge, marge).entier().intersection(Rectangle(0, 0, largeur, hauteur));
}

// Level 0, the working rectangle at full resolution, read in place: the
// picture's bytes and the mask's coverage. A pixel is known (weight 1) or not
// (weight 0), and known pixels never change, so level 0 is only copied into
// floats around the pixels that do (see `Fenetre`).
class Base {
public:
    Base(const QImage& image, const QImage& gris, const Rectangle& r)
        : largeur(int(r.largeur)), hauteur(int(r.hauteur))
    {
        // Pixel memory read in place: row 0 of the rectangle is memory row
        // H - maxY of both images.
        const std::size_t haut = std::size_t(image.height() - int(r.maxY())), gauche = std::size_t(r.x);
        pixels_ = reinterpret_cast<const QRgb*>(image.constBits() + haut * std::size_t(image.bytesPerLine())) + gauche;
        pasPixels_ = std::size_t(image.bytesPerLine()) / sizeof(QRgb);
        echantillons_ = gris.constBits() + haut * std::size_t(gris.bytesPerLine()) + gauche;
        pasEchantillons_ = std::size_t(gris.bytesPerLine());
    }

    const uchar* echantillons(int y) const { return echantillons_ + std::size_t(y) * pasEchantillons_; }
    const QRgb* pixels(int y) const { return pixels_ + std::size_t(y) * pasPixels_; }
    float poids(int x, int y) const { return echantillons(y)[x] <= echantillonConnuMax ? 1.0f : 0.0f; }
    std::array<float, 4> couleur(int x, int y) const
    {
        const QRgb p = pixels(y)[x];
        return {float(qRed(p)), float(qGreen(p)), float(qBlue(p)), float(qAlpha(p))};
    }

    const int largeur, hauteur;

private:
    const QRgb* pixels_;
    std::size_t pasPixels_;
    const uchar* echantillons_;
    std::size_t pasEchantillons_;
};

// Push: each coarser pixel is the weighted mean of its four parents (the last
// column or row taken twice on an odd size) and carries their summed weight.
// `quatre(xs, ys)` sums the parents' weighted colours and their weights.
template <typename Quatre>
Niveau pousser(int largeurFine, int hauteurFine, QSize taille, const Quatre& quatre)
{
    Niveau g;
    g.largeur = taille.width();
    g.hauteur = taille.height();
    g.couleur.assign(std::size_t(g.largeur) * std::size_t(g.hauteur) * 4, 0.0f);
    g.poids.assign(std::size_t(g.largeur) * std::size_t(g.hauteur), 0.0f);
    for (int y = 0; y < g.hauteur; ++y) {
        const std::array<int, 2> ys{std::min(2 * y, hauteurFine - 1), std::min(2 * y + 1, hauteurFine - 1)};
        for (int x = 0; x < g.largeur; ++x) {
            const std::array<int, 2> xs{std::min(2 * x, largeurFine - 1), std::min(2 * x + 1, largeurFine - 1)};
            const auto [canaux, somme] = quatre(xs, ys);
            const std::size_t i = g.indice(x, y);
            if (somme > 0)
                for (std::size_t k = 0; k < 4; ++k)
                    g.couleur[i * 4 + k] = canaux[k] / somme;
            g.poids[i] = std::min(somme, 1.0f);
        }
    }
    return g;
}

using Sommes = std::pair<std::array<float, 4>, float>;

Niveau reduire(const Niveau& fin, QSize taille)
{
    return pousser(fin.largeur, fin.hauteur, taille, [&fin](const auto& xs, const auto& ys) {
        Sommes s{};
        for (const int py : ys) {
            for (const int px : xs) {
                const std::size_t p = fin.indice(px, py);
                const float w = fin.poids[p];
                s.second += w;
                for (std::size_t k = 0; k < 4; ++k)
                    s.first[k] += fin.couleur[p * 4 + k] * w;
            }
        }
        return s;
    });
}

// The first push, straight from the picture's bytes. Level 0's weights are 0
// or 1, so the weighted sums are sums of whole bytes: integers give exactly
// the values the float sums would, faster.
Niveau reduire(const Base& base, QSize taille)
{
    return pousser(base.largeur, base.hauteur, taille, [&base](const auto& xs, const auto& ys) {
        int somme = 0;
        std::array<int, 4> canaux{};
        for (const int py : ys) {
            const uchar* echantillons = base.echantillons(py);
            const QRgb* pixels = base.pixels(py);
            for (const int px : xs) {
                if (echantillons[px] > echantillonConnuMax)
                    continue;
                const QRgb p = pixels[px];
                ++somme;
                canaux[0] += qRed(p);
                canaux[1] += qGreen(p);
                canaux[2] += qBlue(p);
                canaux[3] += qAlpha(p);
            }
        }
        return Sommes{{float(canaux[0]), float(canaux[1]), float(canaux[2]), float(canaux[3])}, float(somme)};
    });
}

// Pull: every pixel not fully known takes the coarser level's bilinear colour
// in proportion to what it lacks, and becomes fully known. The level may be a
// window whose first pixel sits at (ox, oy) of the full level.
void combler(Niveau& n, const Niveau& source, int ox = 0, int oy = 0)
{
    const int cw = source.largeur, ch = source.hauteur;
    for (int y = 0; y < n.hauteur; ++y) {
        const float fy = std::max(std::min((float(y + oy) + 0.5f) * 0.5f - 0.5f, float(ch - 1)), 0.0f);
        const int y0 = int(fy), y1 = std::min(y0 + 1, ch - 1);
        const float ty = fy - float(y0);
        for (int x = 0; x < n.largeur; ++x) {
            const std::size_t i = n.indice(x, y);
            const float wf = n.poids[i];
            if (wf >= 1)
                continue;
            const float fx = std::max(std::min((float(x + ox) + 0.5f) * 0.5f - 0.5f, float(cw - 1)), 0.0f);
            const int x0 = int(fx), x1 = std::min(x0 + 1, cw - 1);
            const float tx = fx - float(x0);
            const float* a = &source.couleur[source.indice(x0, y0) * 4];
            const float* b = &source.couleur[source.indice(x1, y0) * 4];
            const float* c = &source.couleur[source.indice(x0, y1) * 4];
            const float* d = &source.couleur[source.indice(x1, y1) * 4];
            float* sortie = &n.couleur[i * 4];
            for (int k = 0; k < 4; ++k) {
                const float interpole =
                    (a[k] * (1 - tx) + b[k] * tx) * (1 - ty) + (c[k] * (1 - tx) + d[k] * tx) * ty;
                sortie[k] = sortie[k] * wf + interpole * (1 - wf);
            }
            n.poids[i] = 1;
        }
    }
}

// Jacobi passes over the pixels that were not fully known after the push:
// each takes the mean of its four neighbours (clamped at the level's border)
// as they stood at the start of the pass. Known pixels stay fixed, so only
// the free ones are visited.
void relacher(Niveau& n, const std::vector<float>& poidsPousses, int passes)
{
    struct Libre {
        std::size_t ici, gauche, droite, haut, bas;
    };
    std::vector<Libre> libres;
    for (int y = 0; y < n.hauteur; ++y)
        for (int x = 0; x < n.largeur; ++x)
            if (poidsPousses[n.indice(x, y)] < 1)
                libres.push_back({n.indice(x, y), n.indice(std::max(x - 1, 0), y),
                                  n.indice(std::min(x + 1, n.largeur - 1), y), n.indice(x, std::max(y - 1, 0)),
                                  n.indice(x, std::min(y + 1, n.hauteur - 1))});
    std::vector<float> nouvelles(libres.size() * 4);
    float* __restrict couleur = n.couleur.data();
    float* __restrict sortie = nouvelles.data();
    for (int passe = 0; passe < passes; ++passe) {
        for (std::size_t j = 0; j < libres.size(); ++j) {
            const Libre& l = libres[j];
            const float *g = couleur + l.gauche * 4, *d = couleur + l.droite * 4;
            const float *a = couleur + l.haut * 4, *b = couleur + l.bas * 4;
            for (std::size_t k = 0; k < 4; ++k)
                sortie[j * 4 + k] = 0.25f * (g[k] + d[k] + a[k] + b[k]);
        }
        for (std::size_t j = 0; j < libres.size(); ++j)
            std::copy_n(sortie + j * 4, 4, couleur + libres[j].ici * 4);
    }
}

// The part of level 0 that changes: the box of its unknown pixels, grown by
// one pixel so that their neighbours lie in it, kept inside the working
// rectangle (so that clamping at the window's border is clamping at the
// level's). Nothing when every pixel is known.
struct Fenetre {
    int x = 0, y = 0;
    Niveau niveau;
};

std::optional<Fenetre> fenetre(const Base& base, const QImage& gris, const QRect& memoire)
{
    const auto inconnus = cadreEchantillons(gris, echantillonConnuMax + 1, memoire);
    if (!inconnus)
        return std::nullopt;
    const QRect cadre = inconnus->translated(-memoire.topLeft());
    const int x0 = cadre.left(), x1 = cadre.right(), y0 = cadre.top(), y1 = cadre.bottom();
    Fenetre f;
    f.x = std::max(0, x0 - 1);
    f.y = std::max(0, y0 - 1);
    Niveau& n = f.niveau;
    n.largeur = std::min(base.largeur - 1, x1 + 1) - f.x + 1;
    n.hauteur = std::min(base.hauteur - 1, y1 + 1) - f.y + 1;
    n.couleur.resize(std::size_t(n.largeur) * std::size_t(n.hauteur) * 4);
    n.poids.resize(std::size_t(n.largeur) * std::size_t(n.hauteur));
    for (int y = 0; y < n.hauteur; ++y)
        for (int x = 0; x < n.largeur; ++x) {
            const std::size_t i = n.indice(x, y);
            n.poids[i] = base.poids(f.x + x, f.y + y);
            const auto c = base.couleur(f.x + x, f.y + y);
            std::copy(c.begin(), c.end(), &n.couleur[i * 4]);
        }
    return f;
}

// Every pixel of the working rectangle that the mask touches, at its rebuilt
// (or, when known, its own) colour scaled by the coverage, rounded half away
// from zero: the colour stays and the alpha follows the mask.
void poserResultat(QImage& resultat, const Rectangle& r, const Base& base, const std::optional<Fenetre>& f)
{
    const auto octet = [](float v) { return int(std::min(255.0f, std::max(0.0f, std::round(v)))); };
    const int haut = resultat.height() - int(r.maxY());
    for (int y = 0; y < base.hauteur; ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(resultat.scanLine(haut + y)) + int(r.x);
        const uchar* echantillons = base.echantillons(y);
        for (int x = 0; x < base.largeur; ++x) {
            if (echantillons[x] == 0)
                continue;
            const float m = echantillons[x] / 255.0f;
            std::array<float, 4> c;
            if (f && x >= f->x && y >= f->y && x < f->x + f->niveau.largeur && y < f->y + f->niveau.hauteur) {
                const float* rebati = &f->niveau.couleur[f->niveau.indice(x - f->x, y - f->y) * 4];
                c = {rebati[0], rebati[1], rebati[2], rebati[3]};
            } else {
                c = base.couleur(x, y);
            }
            ligne[x] = qRgba(octet(c[0] * m), octet(c[1] * m), octet(c[2] * m), octet(c[3] * m));
        }
    }
}

}  // namespace

namespace Correcteur {

std::vector<QSize> taillesPyramide(QSize base)
{
    std::vector<QSize> tailles{base};
    while (tailles.size() < niveauxMax && (tailles.back().width() >= 2 || tailles.back().height() >= 2)) {
        const QSize d = tailles.back();
        tailles.emplace_back(std::max(1, (d.width() + 1) / 2), std::max(1, (d.height() + 1) / 2));
    }
    return tailles;
}

std::optional<Piece> corriger(const QImage& source, const Masque& masque)
{
    if (source.isNull() || masque.zone.estNul())
        return std::nullopt;
    const int l = source.width(), h = source.height();
    const Rectangle r = rectangleDeTravail(masque.zone, l, h);
    if (r.estNul() || r.largeur < 2 || r.hauteur < 2)
        return std::nullopt;
    const QImage image = imageMoteur(source);
    const QImage gris = enGris(masque.image, l, h);
    const Base base(image, gris, r);

    // Levels 1 and up; level 0 is `base`, and its changing part the window.
    const std::vector<QSize> tailles = taillesPyramide(QSize(base.largeur, base.hauteur));
    std::vector<Niveau> grossiers{reduire(base, tailles[1])};
    for (std::size_t i = 2; i < tailles.size(); ++i)
        grossiers.push_back(reduire(grossiers.back(), tailles[i]));
    std::vector<std::vector<float>> poidsPousses;
    for (const Niveau& n : grossiers)
        poidsPousses.push_back(n.poids);

    // The coarsest level is the first source and is itself left as it is.
    for (std::size_t i = grossiers.size() - 1; i-- > 0;) {
        combler(grossiers[i], grossiers[i + 1]);
        relacher(grossiers[i], poidsPousses[i], passesGrossieres);
    }
    std::optional<Fenetre> f = fenetre(base, gris, QRect(int(r.x), h - int(r.maxY()), base.largeur, base.hauteur));
    if (f) {
        const std::vector<float> poids = f->niveau.poids;
        combler(f->niveau, grossiers[0], f->x, f->y);
        relacher(f->niveau, poids, passesBase);
    }

    QImage resultat = contexteBitmap(l, h);
    poserResultat(resultat, r, base, f);
    return Piece{resultat, r};
}

}  // namespace Correcteur

}  // namespace moteur
