// Flattening a drawing into single images: the full composite, the raster
// base under the annotations, the sources of effect boxes and the colour
// picker.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/composition/Reduction.h"
#include "engine/modele/Pravik.h"
#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"
#include "engine/rendu/Bornes.h"
#include "engine/rendu/Filtres.h"
#include "engine/rendu/Rendu.h"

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

Lecture lectureDe(const QImage& image)
{
    return [&image](const Rectangle& z) { return extraire(image, int(z.x), int(z.y), int(z.largeur), int(z.hauteur)); };
}

// The way a box's source is made: how far the filter reads around a pixel,
// the grid its blocks keep to (0: none), and the filter itself.
struct Filtrage {
    double portee;
    double grille;
    std::function<QImage(const QImage&)> filtre;
};

// Where the source of one box is read and what of it is kept: the box's
// area, grown by what the filter reads around a pixel, is read and filtered on
// its own, and its inside kept. Pixels inside the box come out the same as
// from filtering the whole picture, at a fraction of the cost. Absent when the
// box lies off the picture.
struct ZonesEffet {
    Rectangle dedans, lue;
};

std::optional<ZonesEffet> zonesEffet(QSize taille, const Rectangle& zone, const Filtrage& f)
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
    return ZonesEffet{dedans, lue};
}

// The source of one box from what was read over `zones.lue`.
std::pair<QImage, Rectangle> filtrerZones(const QImage& lu, const ZonesEffet& zones, const Filtrage& f)
{
    const QImage filtree = f.filtre(lu);
    const Rectangle& dedans = zones.dedans;
    return {extraire(filtree, int(dedans.x - zones.lue.x), int(dedans.y - zones.lue.y), int(dedans.largeur),
                     int(dedans.hauteur)),
            dedans};
}

// The filtered raster base over one box, read from `base`.
std::optional<std::pair<QImage, Rectangle>> effetSous(QSize taille, const Lecture& base, const Rectangle& zone,
                                                      const Filtrage& f)
{
    const auto zones = zonesEffet(taille, zone, f);
    if (!zones)
        return std::nullopt;
    return filtrerZones(base(zones->lue), *zones, f);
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

// How the source of a blur or pixelate box over `zone` is made at a
// drawing's scale.
Filtrage filtrage(Genre genre, const Rectangle& zone, double echelle)
{
    return genre == Genre::flou ? flou(rayonFlou(zone, echelle)) : blocs(echelle);
}

// The source of a box that lies off the picture: a transparent pixel, so
// that nothing of it shows.
std::pair<QImage, Rectangle> sourceHorsImage() { return {contexteBitmap(1, 1), Rectangle(0, 0, 1, 1)}; }

// The filtered raster base over one box and the rectangle it covers.
std::pair<QImage, Rectangle> sourcePropre(QSize taille, const Lecture& base, const Rectangle& zone, const Filtrage& f)
{
    if (auto sous = effetSous(taille, base, zone, f))
        return *std::move(sous);
    return sourceHorsImage();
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

// A picture of the drawing at `sx` by `sy` of its size: where a rectangle of
// the drawing lies in it, and back.
struct Echelle {
    double sx = 1, sy = 1;

    Rectangle versImage(const Rectangle& r) const { return {r.x * sx, r.y * sy, r.largeur * sx, r.hauteur * sy}; }
    Rectangle versDessin(const Rectangle& r) const { return {r.x / sx, r.y / sy, r.largeur / sx, r.hauteur / sy}; }
};

// Adds to `r` the sources of the drawing's blur and pixelate boxes, made from
// `base`, the raster base in a picture of `dimensions` at `e` of the drawing's
// size: radii and blocks scale with it. The sources are laid over the drawing
// (`r.taille`), their rectangles in its units.
void ajouterSources(Ressources& r, const std::vector<Element>& elements, double echelle, const Lecture& base,
                    QSize dimensions, Echelle e)
{
    const auto flous = boitesDe(elements, Genre::flou), pixels = boitesDe(elements, Genre::pixels);
    echelle *= e.sy;
    // Boxes that blur by the usual amount share one source; a taller box,
    // which blurs more, has its own, so that where boxes overlap each shows
    // its own blur, as on the canvas.
    const double usuel = echelle * 10;
    std::vector<Rectangle> usuelles;
    for (const Objet* o : flous) {
        const Rectangle zone = e.versImage(o->rect());
        if (rayonFlou(zone, echelle) == usuel) {
            usuelles.push_back(zone);
        } else {
            auto [image, dedans] = sourcePropre(dimensions, base, zone, filtrage(Genre::flou, zone, echelle));
            r.propres.insert(o->id, {std::move(image), e.versDessin(dedans)});
        }
    }
    if (!usuelles.empty())
        r.floue = effetLocal(dimensions, base, usuelles, flou(usuel));
    if (!pixels.empty()) {
        const Filtrage f = blocs(echelle);
        std::vector<Rectangle> zones;
        for (const Objet* o : pixels)
            zones.push_back(e.versImage(o->rect()));
        r.pixelisee = f.grille > 0 ? effetLocal(dimensions, base, zones, f)
                                   : f.filtre(base(Rectangle(0, 0, dimensions.width(), dimensions.height())));
    }
}

bool aDesBoites(const std::vector<Element>& elements)
{
    return std::any_of(elements.begin(), elements.end(), [](const Element& e) {
        const Objet* o = e.objet();
        return o && (o->genre == Genre::flou || o->genre == Genre::pixels);
    });
}

// The bitmaps of image objects no larger than the largest that an object
// shows them at `e` of the drawing's size: a painter scaling a picture down
// by much samples it and loses what lies between its samples.
void reduireBitmaps(Ressources& r, const std::vector<Element>& elements, Echelle e)
{
    QHash<QUuid, QSize> tailles;
    for (const Element& el : elements)
        if (const Objet* o = el.objet(); o && o->genre == Genre::image && o->image) {
            const Rectangle place = e.versImage(o->rect()).standard();
            const QSize t(std::max(1, int(std::ceil(place.largeur))), std::max(1, int(std::ceil(place.hauteur))));
            tailles[*o->image] = tailles.value(*o->image).expandedTo(t);
        }
    for (auto it = tailles.cbegin(); it != tailles.cend(); ++it) {
        const auto image = r.images.find(it.key());
        if (image != r.images.end() && (image->width() > it->width() || image->height() > it->height()))
            *image = imageMoteur(image->scaled(it->boundedTo(image->size()), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation));
    }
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
    return composite(Vue{zone, QSize(int(zone.largeur), int(zone.hauteur)), 1, 1, pixelsVisibles(elements, nombre)},
                     contenu, r);
}

QImage Pravik::composite(const Vue& vue, Contenu contenu, const Ressources& r) const
{
    const std::size_t nombre = vue.calques.size();
    QImage image = contexteBitmap(vue.taille.width(), vue.taille.height());
    if (fond == Fond::blanc && contenu != Contenu::images)
        image.fill(Qt::white);  // white is white in every colour space
    const bool annotations = contenu == Contenu::tout;
    // The objects drawn and their bounds, measured once for all the bands.
    std::vector<std::optional<Rectangle>> bornes(nombre);
    for (std::size_t i = 0; i < nombre; ++i)
        if (const Objet* o = elements[i].objet(); o && (annotations || o->genre == Genre::image))
            bornes[i] = Rendu::zone(*o);
    const Echelle e{vue.sx, vue.sy};
    enBandes(image, [&](Peintre& peintre, const Rectangle& bande) {
        if (vue.sx != 1 || vue.sy != 1)
            peintre.mettreAEchelle(vue.sx, vue.sy);
        peintre.translater(-vue.zone.x, -vue.zone.y);
        const Rectangle dedans = e.versDessin(bande).decale(vue.zone.x, vue.zone.y);
        for (std::size_t i = 0; i < nombre; ++i) {
            if (const CalquePtr calque = elements[i].calque())
                composer(peintre, *calque, vue.calques[i], dedans);
            else if (bornes[i] && bornes[i]->coupe(dedans))
                Rendu::tracer(*elements[i].objet(), peintre, r);
        }
    });
    return image;
}

Ressources Pravik::ressources(const std::optional<QImage>& dessous) const
{
    Ressources r = bitmaps();
    if (!aDesBoites(elements))
        return r;
    // Without a given base, only the parts under the boxes are composed.
    const Lecture base = dessous ? lectureDe(*dessous) : Lecture([this](const Rectangle& z) { return sousMasques(z); });
    ajouterSources(r, elements, echelle, base, QSize(int(largeur_), int(hauteur_)), {});
    return r;
}

Ressources Pravik::ressourcesDe(const Objet& boite) const { return preparerRessourcesDe(boite)(); }

std::function<Ressources()> Pravik::preparerRessourcesDe(const Objet& boite) const
{
    Ressources r{taille(), {}, std::nullopt, std::nullopt};
    if (boite.genre != Genre::flou && boite.genre != Genre::pixels)
        return [r] { return r; };
    const Filtrage f = filtrage(boite.genre, boite.rect(), echelle);
    const bool floue = boite.genre == Genre::flou;
    // Composing what lies under a large box reads millions of pixels: only
    // the copy sharing the layers' tiles is taken now, and both the reading
    // and the filter run wherever the function is called.
    const std::shared_ptr<const Pravik> dessin = copieFigee();
    if (!floue && f.grille == 0)
        return [r, f, dessin]() mutable {
            r.pixelisee = f.filtre(dessin->imageSousMasques());
            return r;
        };
    const auto zones = zonesEffet(QSize(int(largeur_), int(hauteur_)), boite.rect(), f);
    return [r, f, floue, zones, dessin]() mutable {
        auto [image, dedans] = zones ? filtrerZones(dessin->sousMasques(zones->lue), *zones, f) : sourceHorsImage();
        (floue ? r.floue : r.pixelisee) = std::move(image);
        r.zoneEffets = dedans;
        return r;
    };
}

QImage Pravik::aplatir() const
{
    return composite(Rectangle(0, 0, double(largeur_), double(hauteur_)), elements.size(), Contenu::tout, ressources());
}

QImage Pravik::aplatir(QSize taille) const
{
    const QSize entiere{int(largeur_), int(hauteur_)};
    if (taille == entiere)
        return aplatir();
    Vue vue{Rectangle(0, 0, double(largeur_), double(hauteur_)), taille, taille.width() / double(largeur_),
            taille.height() / double(hauteur_), pixelsVisibles(elements, elements.size())};
    for (auto& pixels : vue.calques)
        if (!pixels.empty())
            pixels = {{reduire(pixels, entiere, taille), vue.zone}};
    const Echelle e{vue.sx, vue.sy};
    Ressources r = bitmaps();
    reduireBitmaps(r, elements, e);
    if (aDesBoites(elements)) {
        const QImage base = composite(vue, Contenu::base, r);
        ajouterSources(r, elements, echelle, lectureDe(base), taille, e);
    }
    return composite(vue, Contenu::tout, r);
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
