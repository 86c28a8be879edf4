/*
 * Draws vector objects by turning each one into painter calls. The single-object `tracer` gathers
 * the object, the painter and the prepared bitmaps into a Contexte, saves the painter's state,
 * hands over to the drawing function for the object's kind, then restores the state. The drawing
 * functions therefore change blending or interpolation without undoing it themselves. The list
 * version calls it once per object in the sequence given by `ordre`, so an object covers those
 * drawn before it.
 */
#include "engine/rendu/Rendu.h"

#include <algorithm>
#include <cmath>

#include "engine/polices/Police.h"
#include "engine/rendu/Bornes.h"
#include "engine/rendu/Chemins.h"
#include "engine/rendu/Texte.h"

namespace moteur::Rendu {

namespace {

struct Contexte {
    const Objet& o;
    Peintre& peintre;
    const Ressources& ressources;
    QColor couleur;
    double w;  // drawn thickness: at least 1
    // The pattern lengths follow the drawn thickness, so dashes keep their proportions: w = 5
    // gives 11 and 8.
    StyleTrait trait() const
    {
        StyleTrait style;
        style.couleur = couleur;
        style.largeur = w;
        if (o.pointilles == true)
            style.tirets = {2.2 * w, 1.6 * w};
        return style;
    }
};

QPainterPath arrondi(const Rectangle& r, double rayon)
{
    QPainterPath chemin;
    chemin.addRoundedRect(r.versQRectF(), rayon, rayon);  // Qt caps the radius at half of each side
    return chemin;
}

QPainterPath ellipse(const Rectangle& r)
{
    QPainterPath chemin;
    chemin.addEllipse(r.versQRectF());
    return chemin;
}

void ligne(const Contexte& c)
{
    StyleTrait style = c.trait();
    style.bouts = Qt::RoundCap;
    c.peintre.tracer(cheminSegment(c.o), style);
}

void fleche(const Contexte& c)
{
    // A plain arrow is one filled shape. A control point, dashes or a second head need the shaft
    // stroked apart from the heads, which stay filled and so are never cut by the dash pattern.
    const bool simple = !c.o.controle && c.o.pointilles != true && c.o.deuxPointes != true;
    if (simple) {
        // The qualifier reaches the shape builder declared outside this unnamed namespace, which
        // the function of the same name here would otherwise hide.
        c.peintre.remplir(Rendu::fleche(c.o.a, c.o.b, c.w), c.couleur);
        return;
    }
    const CheminsFleche chemins = cheminsFleche(c.o);
    StyleTrait style = c.trait();
    style.largeur = 1.1 * c.w;
    // Round caps would lengthen each dash by half the stroke's width at both ends and eat into the
    // gaps.
    style.bouts = c.o.pointilles == true ? Qt::FlatCap : Qt::RoundCap;
    c.peintre.tracer(chemins.fut, style);
    c.peintre.remplir(chemins.pointes, c.couleur);
}

// A box outline thinner than its stroke has no inside left: it is drawn as
// the filled shape, which is what the stroke would cover.
std::optional<Rectangle> interieurDuTrait(const Rectangle& r, double w)
{
    // The stroke is centred on its path, so pulling the sides in by half its width keeps the
    // painted outline within `r`.
    const Rectangle dedans = r.agrandi(-w / 2, -w / 2);
    if (dedans.estVide())
        return std::nullopt;
    return dedans;
}

void cadre(const Contexte& c)
{
    // `dedans` is empty both for a filled object and for a box too small for its stroke; either
    // way the whole rectangle is filled.
    const auto dedans = c.o.plein ? std::nullopt : interieurDuTrait(c.o.rect(), c.w);
    const Rectangle r = dedans.value_or(c.o.rect());
    // The corner radius follows the stroke but stays within half of each side: w = 5 on a 100 by
    // 12 rectangle gives min(8, 50, 6) = 6. The outer max keeps it from going negative.
    const double rayon = std::max(0.0, std::min({1.6 * c.w, r.largeur / 2, r.hauteur / 2}));
    if (dedans)
        c.peintre.tracer(arrondi(r, rayon), c.trait());
    else
        c.peintre.remplir(arrondi(r, rayon), c.couleur);
}

void ellipse(const Contexte& c)
{
    const auto dedans = c.o.plein ? std::nullopt : interieurDuTrait(c.o.rect(), c.w);
    if (dedans)
        c.peintre.tracer(ellipse(*dedans), c.trait());
    else
        c.peintre.remplirEllipse(c.o.rect(), c.couleur);
}

// The multiply mode must be set before the fill, so that dark content underneath shows through the
// tint; `tracer` undoes it by restoring the painter. The radius is a quarter of the height up to
// 4: a height of 12 gives 3, a height of 40 gives 4.
void surligneur(const Contexte& c)
{
    const Rectangle r = c.o.rect();
    c.peintre.fusion(ModeFusion::produit);
    c.peintre.remplir(arrondi(r, std::min(r.hauteur / 4, 4.0)), c.o.couleur.avec(0.45).versQColor());
}

// The halo goes down before the letters, which then cover the half of its stroke that falls inside
// them: at size 20 it is 4.4 wide, leaving 2.2 visible around the glyphs. A filled bubble takes
// precedence over the halo.
void texte(const Contexte& c)
{
    const MiseEnPage mise = miseEnPage(c.o);
    const TexteMesure lignes(mise.texte, mise.attributs.police);
    if (c.o.plein)
        c.peintre.remplir(arrondi(mise.cadre, 0.35 * c.o.taillePolice), c.couleur);
    else if (c.o.contour == true)
        lignes.dessinerHalo(c.peintre, mise.origine, 0.22 * c.o.taillePolice);
    lignes.dessiner(c.peintre, mise.origine, mise.attributs.couleur);
}

void numero(const Contexte& c)
{
    c.peintre.remplirEllipse(zoneBrute(c.o), c.couleur);  // the step's disc
    const TexteMesure chiffres(QString::number(c.o.numero), policeChiffres(0.7 * c.o.taillePolice));
    const QSizeF sz = chiffres.taille();
    // `dessiner` expects a bottom-left corner, so half the measured size is taken off to centre
    // the digits on `a`.
    chiffres.dessiner(c.peintre, c.o.a - QPointF(sz.width() / 2, sz.height() / 2), Qt::white);
}

void crayon(const Contexte& c)
{
    if (c.o.points.size() < 2)
        return;
    StyleTrait style = c.trait();
    style.bouts = Qt::RoundCap;
    style.jonctions = Qt::RoundJoin;
    c.peintre.tracer(cheminLisse(c.o.points), style);
}

// A quarter of the shorter side, at most 8: a 20 by 60 box gets 5, a 100 by 60 box gets 8.
double rayonEffet(const Rectangle& r) { return std::min({r.largeur / 4, r.hauteur / 4, 8.0}); }

// The source is chosen in order: the copy stored under this object's identifier, then the shared
// one, then flat grey. The bitmap is laid over the rectangle it was made for, not over the box, so
// what shows inside the box lines up with the picture beneath.
void effet(const Contexte& c, const std::optional<QImage>& dessous)
{
    const Rectangle r = c.o.rect();
    const QPainterPath forme = arrondi(r, rayonEffet(r));
    if (const auto propre = c.ressources.propres.constFind(c.o.id); propre != c.ressources.propres.cend())
        c.peintre.remplirImage(forme, propre->first, propre->second);
    else if (dessous)
        c.peintre.remplirImage(forme, *dessous,
                               c.ressources.zoneEffets.value_or(
                                   Rectangle(0, 0, c.ressources.taille.width(), c.ressources.taille.height())));
    else
        c.peintre.remplir(forme, QColor::fromRgbF(0.85f, 0.85f, 0.85f));  // not prepared yet
}

void cache(const Contexte& c)
{
    // The colour is fixed, whatever the object's own, and is computed on the first call only.
    static const QColor sombre = Teinte::depuis(QColor::fromRgbF(0.1f, 0.1f, 0.12f)).versQColor();
    const Rectangle r = c.o.rect();
    c.peintre.remplir(arrondi(r, rayonEffet(r)), sombre);
}

void image(const Contexte& c)
{
    if (!c.o.image)
        return;
    // An object without an image identifier, or whose bitmap is not in the resources, draws
    // nothing and raises no error.
    const auto trouvee = c.ressources.images.constFind(*c.o.image);
    if (trouvee == c.ressources.images.constEnd())
        return;
    c.peintre.interpolation(true);
    c.peintre.dessinerImage(*trouvee, c.o.rect());
}

}  // namespace

void tracer(const Objet& o, Peintre& peintre, const Ressources& ressources)
{
    const Contexte c{o, peintre, ressources, o.couleur.versQColor(), std::max(o.epaisseur, 1.0)};
    peintre.sauver();
    // There is no default case: a new kind draws nothing until it is given one here.
    switch (o.genre) {
    case Genre::ligne: ligne(c); break;
    case Genre::fleche: fleche(c); break;
    case Genre::cadre: cadre(c); break;
    case Genre::ellipse: ellipse(c); break;
    case Genre::surligneur: surligneur(c); break;
    case Genre::texte: texte(c); break;
    case Genre::numero: numero(c); break;
    case Genre::crayon: crayon(c); break;
    case Genre::flou: effet(c, ressources.floue); break;
    case Genre::pixels: effet(c, ressources.pixelisee); break;
    case Genre::cache: cache(c); break;
    case Genre::image: image(c); break;
    }
    peintre.restaurer();
}

std::vector<std::size_t> ordre(const std::vector<Objet>& objets)
{
    std::vector<std::size_t> indices(objets.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = i;
    // Stability keeps list order within both groups: if objects 1 and 3 of four satisfy
    // `estMasque`, the result is 1, 3, 0, 2.
    std::stable_partition(indices.begin(), indices.end(), [&](std::size_t i) { return estMasque(objets[i].genre); });
    return indices;
}

void tracer(const std::vector<Objet>& objets, Peintre& peintre, const Ressources& ressources)
{
    for (std::size_t i : ordre(objets))
        tracer(objets[i], peintre, ressources);
}

}  // namespace moteur::Rendu
