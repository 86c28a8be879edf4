/*
 * Builds, moves, reshapes, compares and stores one vector object. Moving and fitting change the
 * end points, the stroke and the optional control point together, so a curve keeps its form
 * relative to its ends. The JSON writer and reader use the same keys, and the reader keeps
 * failures in one LecteurJson checked before returning. A new field needs adding to the comparison
 * and to both JSON methods, or it is ignored by one and lost by the others.
 */
#include "engine/objets/Objet.h"

#include <cmath>

#include "engine/rendu/Bornes.h"

namespace moteur {

namespace {

// QPointF's own == is fuzzy; objects compare numbers exactly.
bool egaux(QPointF p, QPointF q) { return p.x() == q.x() && p.y() == q.y(); }

bool egaux(const std::optional<QPointF>& p, const std::optional<QPointF>& q)
{
    // Two absent points are equal. Presence is compared first, so neither side is dereferenced
    // when empty.
    return p.has_value() == q.has_value() && (!p || egaux(*p, *q));
}

bool egaux(const std::vector<QPointF>& p, const std::vector<QPointF>& q)
{
    // Giving both end iterators makes lists of different lengths unequal instead of reading past
    // the shorter one.
    return std::equal(p.begin(), p.end(), q.begin(), q.end(), [](QPointF x, QPointF y) { return egaux(x, y); });
}

void ecrireOption(EcrivainJson& e, const char* cle, const std::optional<bool>& valeur)
{
    // An absent option writes no key, which keeps it distinct from false: absent bold follows
    // `plein`, while false overrides it.
    if (valeur)
        e.booleen(cle, *valeur);
}

}  // namespace

Objet Objet::creer(Genre genre, QPointF a, QPointF b, Teinte couleur, double epaisseur, double taillePolice)
{
    Objet o;
    o.id = QUuid::createUuid();
    o.genre = genre;
    o.a = a;
    o.b = b;
    o.couleur = couleur;
    o.epaisseur = epaisseur;
    o.taillePolice = taillePolice;
    return o;
}

Rectangle Objet::rect() const { return Rectangle::entre(a, b); }

QPointF Objet::milieu() const
{
    // Weights of a quadratic curve at parameter 0.5: 0.25, 0.5 and 0.25.
    if (controle)
        return 0.25 * a + 0.5 * *controle + 0.25 * b;
    return (a + b) / 2;
}

void Objet::deplacer(double dx, double dy)
{
    const QPointF d(dx, dy);
    a += d;
    b += d;
    for (QPointF& p : points)
        p += d;
    if (controle)
        *controle += d;
}

void Objet::courber(QPointF p)
{
    // Inverse of milieu(): with a (0, 0), b (10, 0) and p (5, 6), m is (5, 0) and the control
    // point (5, 12), whose curve passes through (5, 6) halfway.
    const QPointF m = (a + b) / 2;
    if (std::hypot(p.x() - m.x(), p.y() - m.y()) < 4)
        controle.reset();
    else
        controle = 2 * p - m;
}

void Objet::ajuster(const Rectangle& vers)
{
    // Measured before any point moves, since every point is placed relative to these old bounds.
    const Rectangle avant = Rendu::zoneBrute(*this);
    const Rectangle cible = vers.standard();  // a rectangle dragged inside out still has its corners
    constexpr double minuscule = 0.001;
    // An object flat on both axes has no proportions to map, so it stays where it is.
    if (avant.largeur <= minuscule && avant.hauteur <= minuscule)
        return;
    // Maps one coordinate: 15 in a span starting at 10 of size 20, sent to a span starting at 100
    // of size 40, gives 100 + 5 / 20 * 40 = 110. A flat axis would divide by almost zero, so it
    // goes to the target's origin.
    auto axe = [](double v, double de, double taille, double vers, double nouvelle) {
        return vers + (taille > minuscule ? (v - de) / taille * nouvelle : 0);
    };
    auto placer = [&](QPointF& p) {
        p = {axe(p.x(), avant.x, avant.largeur, cible.x, cible.largeur),
             axe(p.y(), avant.y, avant.hauteur, cible.y, cible.hauteur)};
    };
    placer(a);
    placer(b);
    for (QPointF& p : points)
        placer(p);
    if (controle)
        placer(*controle);
}

bool Objet::operator==(const Objet& o) const
{
    return id == o.id && genre == o.genre && egaux(a, o.a) && egaux(b, o.b) && egaux(points, o.points) &&
           texte == o.texte && numero == o.numero && couleur == o.couleur && epaisseur == o.epaisseur &&
           taillePolice == o.taillePolice && plein == o.plein && image == o.image && egaux(controle, o.controle) &&
           deuxPointes == o.deuxPointes && pointilles == o.pointilles && police == o.police && gras == o.gras &&
           italique == o.italique && contour == o.contour;
}

Resultat<QJsonObject> Objet::versJson() const
{
    EcrivainJson e;
    e.uuid("id", id);
    e.texte("genre", nomBrut(genre));
    e.point("a", a);
    e.point("b", b);
    e.points("points", points);
    e.texte("texte", texte);
    e.entier("numero", numero);
    e.sous("couleur", [&](EcrivainJson& c) { couleur.ecrire(c); });
    e.nombre("epaisseur", epaisseur);
    e.nombre("taillePolice", taillePolice);
    e.booleen("plein", plein);
    if (image)
        e.uuid("image", *image);
    if (controle)
        e.point("controle", *controle);
    ecrireOption(e, "deuxPointes", deuxPointes);
    ecrireOption(e, "pointilles", pointilles);
    if (police)
        e.texte("police", nomBrut(*police));
    ecrireOption(e, "gras", gras);
    ecrireOption(e, "italique", italique);
    ecrireOption(e, "contour", contour);
    return e.resultat();
}

Resultat<Objet> Objet::depuisJson(const QJsonObject& record)
{
    LecteurJson l(record);
    Objet o;
    o.id = l.uuid("id");
    const QString genre = l.texte("genre");
    // The kind is looked up only if both reads so far succeeded, so an earlier failure is not
    // followed by a report of an unknown kind.
    if (!l.echec()) {
        if (const auto g = genreDepuis(genre))
            o.genre = *g;
        else
            l.signaler("genre", QStringLiteral("genre d’objet inconnu\u00a0: «\u00a0%1\u00a0»").arg(genre));
    }
    o.a = l.point("a");
    o.b = l.point("b");
    o.points = l.points("points");
    o.texte = l.texte("texte");
    o.numero = l.entier("numero");
    o.couleur = Teinte::lire(l.sous("couleur"));
    o.epaisseur = l.nombre("epaisseur");
    o.taillePolice = l.nombre("taillePolice");
    o.plein = l.booleen("plein");
    o.image = l.uuidOptionnel("image");
    o.controle = l.pointOptionnel("controle");
    o.deuxPointes = l.booleenOptionnel("deuxPointes");
    o.pointilles = l.booleenOptionnel("pointilles");
    // An absent family is accepted, but a present one with an unknown name fails the whole object.
    if (const auto police = l.texteOptionnel("police")) {
        o.police = policeDepuis(*police);
        if (!o.police)
            l.signaler("police", QStringLiteral("famille de police inconnue\u00a0: «\u00a0%1\u00a0»").arg(*police));
    }
    o.gras = l.booleenOptionnel("gras");
    o.italique = l.booleenOptionnel("italique");
    o.contour = l.booleenOptionnel("contour");
    // Checked once after all reads, so a partly filled object is never returned.
    if (l.echec())
        return l.erreur();
    return o;
}

}  // namespace moteur
