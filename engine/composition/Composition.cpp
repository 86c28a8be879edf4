// Flattening a drawing into single images: the full composite, the raster
// base under the annotations, the sources of effect boxes and the colour
// picker.
#include <cmath>

#include "modele/Pravik.h"
#include "raster/Raster.h"
#include "rendu/Filtres.h"
#include "rendu/Rendu.h"

namespace moteur {

namespace {

// Draws a visible layer at its opacity. Pending strokes merge first, on the
// main thread with the display refresh, elsewhere leaving it to the main queue.
void composer(Peintre& peintre, CalquePeinture& calque)
{
    if (!calque.visible())
        return;
    calque.toutFondre();
    peintre.sauver();
    peintre.alpha(calque.opacite());
    for (const Tuile& tuile : calque.tuiles())
        peintre.dessinerImage(tuile.ctx, tuile.rect);
    peintre.restaurer();
}

bool contientGenre(const std::vector<Element>& elements, Genre genre)
{
    for (const Element& e : elements)
        if (const Objet* o = e.objet(); o && o->genre == genre)
            return true;
    return false;
}

}  // namespace

QImage Pravik::cible() const
{
    QImage image = contexteBitmap(largeur_, hauteur_);
    if (fond == Fond::blanc)
        image.fill(Qt::white);  // white is white in every colour space
    return image;
}

QImage Pravik::imageSousMasques() const
{
    QImage image = cible();
    const Ressources seules{taille(), images, std::nullopt, std::nullopt};
    {
        Peintre peintre(image);
        for (const Element& e : elements) {
            if (const CalquePtr calque = e.calque())
                composer(peintre, *calque);
            else if (e.objet()->genre == Genre::image)
                Rendu::tracer(*e.objet(), peintre, seules);
        }
    }
    return image;
}

Ressources Pravik::ressources(const std::optional<QImage>& dessous) const
{
    Ressources r{taille(), images, std::nullopt, std::nullopt};
    const bool flou = contientGenre(elements, Genre::flou), pixels = contientGenre(elements, Genre::pixels);
    if (!flou && !pixels)
        return r;
    const QImage base = dessous ? *dessous : imageSousMasques();
    if (flou)
        r.floue = Rendu::flouter(base, echelle * 10);
    if (pixels)
        r.pixelisee = Rendu::pixeliser(base, echelle * 7);
    return r;
}

QImage Pravik::aplatir() const
{
    QImage image = cible();
    const Ressources r = ressources();
    {
        Peintre peintre(image);
        for (const Element& e : elements) {
            if (const CalquePtr calque = e.calque())
                composer(peintre, *calque);
            else
                Rendu::tracer(*e.objet(), peintre, r);
        }
    }
    return image;
}

std::optional<Teinte> Pravik::couleurVisible(QPointF point) const
{
    const QImage composite = aplatir();
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    const double x = std::trunc(point.x()), y = std::trunc(point.y());
    if (x < 0 || y < 0 || x >= double(largeur_) || y >= double(hauteur_))
        return std::nullopt;
    const Pixel p = lirePixel(composite, int(x), int(y));
    if (p.a == 0)
        return std::nullopt;
    Teinte t = couleurDe(p);
    t.a = 1;
    return t;
}

}  // namespace moteur
