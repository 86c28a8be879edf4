// Flattening a drawing into single images: the full composite, the raster
// base under the annotations, the sources of effect boxes and the colour
// picker.
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "modele/Pravik.h"
#include "plateforme/Parallele.h"
#include "raster/Raster.h"
#include "rendu/Bornes.h"
#include "rendu/Filtres.h"
#include "rendu/Rendu.h"

namespace moteur {

namespace {

// The pixels of the visible layers, by element, pending strokes merged first
// (on the main thread with the display refresh, elsewhere leaving that
// refresh to the main queue). Taken once, so that the bands read copies that
// a merge pass or another flatten running meanwhile leaves alone.
std::vector<std::vector<CalquePeinture::Morceau>> pixelsVisibles(const std::vector<Element>& elements,
                                                                 std::size_t nombre)
{
    std::vector<std::vector<CalquePeinture::Morceau>> pixels(nombre);
    for (std::size_t i = 0; i < nombre; ++i)
        if (const CalquePtr calque = elements[i].calque(); calque && calque->visible())
            pixels[i] = calque->morceaux();
    return pixels;
}

// Draws the pieces of a visible layer's pixels that meet `dedans`, at its opacity.
void composer(Peintre& peintre, const CalquePeinture& calque, const std::vector<CalquePeinture::Morceau>& pixels,
              const Rectangle& dedans)
{
    if (!calque.visible())
        return;
    peintre.sauver();
    peintre.alpha(calque.opacite());
    for (const auto& morceau : pixels)
        if (morceau.rect.coupe(dedans))
            peintre.dessinerImage(morceau.image, morceau.rect);
    peintre.restaurer();
}

// Runs `dessiner` over `cible` in horizontal bands, one per core, each with
// its own painter in the drawing's y-up coordinates and the rectangle of
// `cible` it covers, so that it draws only what meets it. Only reads may
// happen in `dessiner`: the bands run at the same time.
void enBandes(QImage& cible, const std::function<void(Peintre&, const Rectangle&)>& dessiner)
{
    const int H = cible.height();
    const qsizetype ligne = cible.bytesPerLine();
    uchar* octets = cible.bits();  // detached once, before the threads start
    enParallele(H, [&](int debut, int fin) {
        QImage bande(octets + debut * ligne, cible.width(), fin - debut, ligne, cible.format());
        Peintre peintre(bande);
        peintre.translater(0, -(H - fin));  // the band's bottom row is drawing row H − fin
        dessiner(peintre, Rectangle(0, H - fin, cible.width(), fin - debut));
    }, 256);
}

std::vector<const Objet*> boitesDe(const std::vector<Element>& elements, Genre genre)
{
    std::vector<const Objet*> boites;
    for (const Element& e : elements)
        if (const Objet* o = e.objet(); o && o->genre == genre)
            boites.push_back(o);
    return boites;
}

// The part of a picture in a rectangle of it.
using Lecture = std::function<QImage(const Rectangle&)>;

// The way a box's source is made: how far the filter reads around a pixel,
// the grid its blocks keep to (0: none), and the filter itself.
struct Filtrage {
    double portee;
    double grille;
    std::function<QImage(const QImage&)> filtre;
};

// The filtered raster base over one box: the box's area, grown by what the
// filter reads around a pixel, is read and filtered on its own, and its inside
// kept. Pixels inside the box come out the same as from filtering the whole
// picture, at a fraction of the cost. Absent when the box lies off the picture.
std::optional<std::pair<QImage, Rectangle>> effetSous(QSize taille, const Lecture& base, const Rectangle& zone,
                                                      const Filtrage& f)
{
    const Rectangle tout(0, 0, taille.width(), taille.height());
    const Rectangle dedans = zone.agrandi(1, 1).entier().intersection(tout);
    Rectangle lue = dedans.agrandi(f.portee, f.portee);
    if (f.grille > 0)  // blocks stay on the picture's grid
        lue = Rectangle::entre({std::floor(lue.minX() / f.grille) * f.grille, std::floor(lue.minY() / f.grille) * f.grille},
                               {std::ceil(lue.maxX() / f.grille) * f.grille, std::ceil(lue.maxY() / f.grille) * f.grille});
    lue = lue.entier().intersection(tout);
    if (dedans.estVide() || lue.estVide())
        return std::nullopt;
    const QImage filtree = f.filtre(base(lue));
    return std::pair{extraire(filtree, int(dedans.x - lue.x), int(dedans.y - lue.y), int(dedans.largeur),
                              int(dedans.hauteur)),
                     dedans};
}

// How far a blur box blurs, as the deviation in pixels: 10 points, and a
// quarter of the box's height once that is more. A box fitted to a line of
// text is a little taller than its digits, and digits blurred by less than
// about a seventh of their height can be read back, by eye and by text
// recognition; boxes up to 40 points tall blur as they always did.
double rayonFlou(const Rectangle& boite, double echelle) { return std::max(echelle * 10, boite.hauteur / 4); }

Filtrage flou(double rayon)
{
    // Three box blurs of radius about the deviation each read that far.
    return {3 * std::ceil(rayon) + 3, 0, [rayon](const QImage& i) { return Rendu::flouter(i, rayon); }};
}

Filtrage blocs(double echelle)
{
    const double cote = echelle * 7;
    // Blocks are cut from the picture's corner; a crop keeps them only when
    // it starts on a whole block (grid 0: only the whole picture is exact).
    return {0, cote >= 1 && cote == std::floor(cote) ? cote : 0,
            [cote](const QImage& i) { return Rendu::pixeliser(i, cote); }};
}

// How the source of a blur or pixelate box is made at a drawing's scale.
Filtrage filtrage(const Objet& boite, double echelle)
{
    return boite.genre == Genre::flou ? flou(rayonFlou(boite.rect(), echelle)) : blocs(echelle);
}

// The filtered raster base over one box and the rectangle it covers; a
// transparent pixel when the box lies off the picture, so that nothing of it shows.
std::pair<QImage, Rectangle> sourcePropre(QSize taille, const Lecture& base, const Objet& boite, double echelle)
{
    if (auto sous = effetSous(taille, base, boite.rect(), filtrage(boite, echelle)))
        return *std::move(sous);
    return {contexteBitmap(1, 1), Rectangle(0, 0, 1, 1)};
}

// A filtered copy of the raster base computed only where boxes will show it.
QImage effetLocal(QSize taille, const Lecture& base, const std::vector<Rectangle>& zones, const Filtrage& f)
{
    QImage resultat = contexteBitmap(taille.width(), taille.height());
    for (const Rectangle& zone : zones)
        if (const auto sous = effetSous(taille, base, zone, f))
            copierDans(resultat, sous->first, int(sous->second.x), int(sous->second.y));
    return resultat;
}

}  // namespace

Ressources Pravik::bitmaps() const
{
    std::lock_guard verrou(verrouConvertis_);
    QHash<QUuid, std::pair<qint64, QImage>> convertis;
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        const auto ancien = convertis_.constFind(it.key());
        convertis.insert(it.key(), ancien != convertis_.cend() && ancien->first == it->cacheKey()
                                       ? *ancien
                                       : std::pair{it->cacheKey(), imageMoteur(*it)});
    }
    convertis_ = convertis;  // bitmaps no longer in the drawing are let go
    Ressources r{taille(), {}, std::nullopt, std::nullopt};
    for (auto it = convertis.cbegin(); it != convertis.cend(); ++it)
        r.images.insert(it.key(), it->second);
    return r;
}

QImage Pravik::imageSousMasques() const { return sousMasques(Rectangle(0, 0, double(largeur_), double(hauteur_))); }

QImage Pravik::sousMasques(const Rectangle& zone) const
{
    return composite(zone, elements.size(), Contenu::base, bitmaps());
}

QImage Pravik::composite(const Rectangle& zone, std::size_t nombre, Contenu contenu, const Ressources& r) const
{
    nombre = std::min(nombre, elements.size());
    const auto pixels = pixelsVisibles(elements, nombre);
    QImage image = contexteBitmap(std::int64_t(zone.largeur), std::int64_t(zone.hauteur));
    if (fond == Fond::blanc && contenu != Contenu::images)
        image.fill(Qt::white);  // white is white in every colour space
    const bool annotations = contenu == Contenu::tout;
    // The objects drawn and their bounds, measured once for all the bands.
    std::vector<std::optional<Rectangle>> bornes(nombre);
    for (std::size_t i = 0; i < nombre; ++i)
        if (const Objet* o = elements[i].objet(); o && (annotations || o->genre == Genre::image))
            bornes[i] = Rendu::zone(*o);
    enBandes(image, [&](Peintre& peintre, const Rectangle& bande) {
        peintre.translater(-zone.x, -zone.y);
        const Rectangle dedans = bande.decale(zone.x, zone.y);
        for (std::size_t i = 0; i < nombre; ++i) {
            if (const CalquePtr calque = elements[i].calque())
                composer(peintre, *calque, pixels[i], dedans);
            else if (bornes[i] && bornes[i]->coupe(dedans))
                Rendu::tracer(*elements[i].objet(), peintre, r);
        }
    });
    return image;
}

Ressources Pravik::ressources(const std::optional<QImage>& dessous) const
{
    Ressources r = bitmaps();
    const auto flous = boitesDe(elements, Genre::flou), pixels = boitesDe(elements, Genre::pixels);
    if (flous.empty() && pixels.empty())
        return r;
    // Without a given base, only the parts under the boxes are composed.
    const Lecture base = dessous ? Lecture([&](const Rectangle& z) {
        return extraire(*dessous, int(z.x), int(z.y), int(z.largeur), int(z.hauteur));
    }) : Lecture([this](const Rectangle& z) { return sousMasques(z); });
    const QSize dimensions{int(largeur_), int(hauteur_)};
    // Boxes that blur by the usual amount share one source; a taller box,
    // which blurs more, has its own, so that where boxes overlap each shows
    // its own blur, as on the canvas.
    const double usuel = echelle * 10;
    std::vector<Rectangle> usuelles;
    for (const Objet* o : flous) {
        if (rayonFlou(o->rect(), echelle) == usuel)
            usuelles.push_back(o->rect());
        else
            r.propres.insert(o->id, sourcePropre(dimensions, base, *o, echelle));
    }
    if (!usuelles.empty())
        r.floue = effetLocal(dimensions, base, usuelles, flou(usuel));
    if (!pixels.empty()) {
        const Filtrage f = blocs(echelle);
        std::vector<Rectangle> zones;
        for (const Objet* o : pixels)
            zones.push_back(o->rect());
        r.pixelisee = f.grille > 0 ? effetLocal(dimensions, base, zones, f)
                                   : f.filtre(base(Rectangle(0, 0, dimensions.width(), dimensions.height())));
    }
    return r;
}

Ressources Pravik::ressourcesDe(const Objet& boite) const
{
    Ressources r{taille(), {}, std::nullopt, std::nullopt};
    if (boite.genre != Genre::flou && boite.genre != Genre::pixels)
        return r;
    const Filtrage f = filtrage(boite, echelle);
    auto& source = boite.genre == Genre::flou ? r.floue : r.pixelisee;
    if (boite.genre == Genre::pixels && f.grille == 0) {
        source = f.filtre(imageSousMasques());
        return r;
    }
    auto [image, zone] = sourcePropre(QSize(int(largeur_), int(hauteur_)),
                                      [this](const Rectangle& z) { return sousMasques(z); }, boite, echelle);
    source = std::move(image);
    r.zoneEffets = zone;
    return r;
}

QImage Pravik::aplatir() const
{
    return composite(Rectangle(0, 0, double(largeur_), double(hauteur_)), elements.size(), Contenu::tout, ressources());
}

std::optional<Teinte> Pravik::couleurVisible(QPointF point) const
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    const double x = std::trunc(point.x()), y = std::trunc(point.y());
    if (x < 0 || y < 0 || x >= double(largeur_) || y >= double(hauteur_))
        return std::nullopt;
    // Only the picked pixel of the full composite is composed.
    const Pixel p = lirePixel(composite(Rectangle(x, y, 1, 1), elements.size(), Contenu::tout, ressources()), 0, 0);
    if (p.a == 0)
        return std::nullopt;
    Teinte t = couleurDe(p);
    t.a = 1;
    return t;
}

}  // namespace moteur
