#include "correction/Correcteur.h"

#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "raster/Raster.h"

namespace moteur {

namespace {

constexpr std::size_t niveauxMax = 25;
// A pixel is known unless its mask sample is 6 or more: faint antialiased
// edges keep their own colour.
constexpr float seuilConnu = 0.02f;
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

// Level 0: the pixels of `r` with their weights, and each pixel's coverage.
Niveau charger(const QImage& image, const QImage& gris, const Rectangle& r, std::vector<float>& couverture)
{
    Niveau n;
    n.largeur = int(r.largeur);
    n.hauteur = int(r.hauteur);
    const std::size_t total = std::size_t(n.largeur) * std::size_t(n.hauteur);
    n.couleur.resize(total * 4);
    n.poids.resize(total);
    couverture.resize(total);
    const int haut = image.height() - int(r.maxY());  // memory row of r's top row
    const int gauche = int(r.x);
    for (int y = 0; y < n.hauteur; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(haut + y)) + gauche;
        const uchar* echantillons = gris.constScanLine(haut + y) + gauche;
        for (int x = 0; x < n.largeur; ++x) {
            const std::size_t i = n.indice(x, y);
            const float m = echantillons[x] / 255.0f;
            couverture[i] = m;
            n.poids[i] = m <= seuilConnu ? 1.0f : 0.0f;
            const QRgb p = pixels[x];
            float* c = &n.couleur[i * 4];
            c[0] = float(qRed(p));
            c[1] = float(qGreen(p));
            c[2] = float(qBlue(p));
            c[3] = float(qAlpha(p));
        }
    }
    return n;
}

// Push: each coarser pixel is the weighted mean of its four parents (the last
// column or row taken twice on an odd size) and carries their summed weight.
Niveau reduire(const Niveau& fin, QSize taille)
{
    Niveau g;
    g.largeur = taille.width();
    g.hauteur = taille.height();
    g.couleur.assign(std::size_t(g.largeur) * std::size_t(g.hauteur) * 4, 0.0f);
    g.poids.assign(std::size_t(g.largeur) * std::size_t(g.hauteur), 0.0f);
    for (int y = 0; y < g.hauteur; ++y) {
        const int ys[2] = {std::min(2 * y, fin.hauteur - 1), std::min(2 * y + 1, fin.hauteur - 1)};
        for (int x = 0; x < g.largeur; ++x) {
            const int xs[2] = {std::min(2 * x, fin.largeur - 1), std::min(2 * x + 1, fin.largeur - 1)};
            float somme = 0;
            std::array<float, 4> canaux{};
            for (const int py : ys) {
                for (const int px : xs) {
                    const std::size_t p = fin.indice(px, py);
                    const float w = fin.poids[p];
                    somme += w;
                    for (int k = 0; k < 4; ++k)
                        canaux[k] += fin.couleur[p * 4 + std::size_t(k)] * w;
                }
            }
            const std::size_t i = g.indice(x, y);
            if (somme > 0)
                for (int k = 0; k < 4; ++k)
                    g.couleur[i * 4 + std::size_t(k)] = canaux[k] / somme;
            g.poids[i] = std::min(somme, 1.0f);
        }
    }
    return g;
}

// Pull: every pixel not fully known takes the coarser level's bilinear colour
// in proportion to what it lacks, and becomes fully known.
void combler(Niveau& n, const Niveau& source)
{
    const int cw = source.largeur, ch = source.hauteur;
    for (int y = 0; y < n.hauteur; ++y) {
        const float fy = std::max(std::min((y + 0.5f) * 0.5f - 0.5f, float(ch - 1)), 0.0f);
        const int y0 = int(fy), y1 = std::min(y0 + 1, ch - 1);
        const float ty = fy - float(y0);
        for (int x = 0; x < n.largeur; ++x) {
            const std::size_t i = n.indice(x, y);
            const float wf = n.poids[i];
            if (wf >= 1)
                continue;
            const float fx = std::max(std::min((x + 0.5f) * 0.5f - 0.5f, float(cw - 1)), 0.0f);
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
    for (int passe = 0; passe < passes; ++passe) {
        for (std::size_t j = 0; j < libres.size(); ++j) {
            const Libre& l = libres[j];
            for (std::size_t k = 0; k < 4; ++k)
                nouvelles[j * 4 + k] = 0.25f * (n.couleur[l.gauche * 4 + k] + n.couleur[l.droite * 4 + k] +
                                                n.couleur[l.haut * 4 + k] + n.couleur[l.bas * 4 + k]);
        }
        for (std::size_t j = 0; j < libres.size(); ++j)
            std::copy_n(&nouvelles[j * 4], 4, &n.couleur[libres[j].ici * 4]);
    }
}

// The rebuilt level 0 scaled by the mask's coverage, as a raster of r's size.
QImage patch(const Niveau& n, const std::vector<float>& couverture)
{
    QImage image = contexteBitmap(n.largeur, n.hauteur);
    const auto octet = [](float v) { return int(std::min(255.0f, std::max(0.0f, std::round(v)))); };
    for (int y = 0; y < n.hauteur; ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < n.largeur; ++x) {
            const std::size_t i = n.indice(x, y);
            const float m = couverture[i];
            if (m <= 0)
                continue;
            const float* c = &n.couleur[i * 4];
            ligne[x] = qRgba(octet(c[0] * m), octet(c[1] * m), octet(c[2] * m), octet(c[3] * m));
        }
    }
    return image;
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

    std::vector<float> couverture;
    std::vector<Niveau> pyramide{charger(imageMoteur(source), enGris(masque.image, l, h), r, couverture)};
    const std::vector<QSize> tailles = taillesPyramide(QSize(pyramide[0].largeur, pyramide[0].hauteur));
    for (std::size_t i = 1; i < tailles.size(); ++i)
        pyramide.push_back(reduire(pyramide.back(), tailles[i]));

    std::vector<std::vector<float>> poidsPousses;
    for (const Niveau& n : pyramide)
        poidsPousses.push_back(n.poids);
    // The coarsest level is the first source and is itself left as it is.
    for (std::size_t i = pyramide.size() - 1; i-- > 0;) {
        combler(pyramide[i], pyramide[i + 1]);
        relacher(pyramide[i], poidsPousses[i], i == 0 ? passesBase : passesGrossieres);
    }

    QImage resultat = contexteBitmap(l, h);
    copierDans(resultat, patch(pyramide[0], couverture), int(r.x), int(r.y));
    return Piece{resultat, r};
}

}  // namespace Correcteur

}  // namespace moteur
