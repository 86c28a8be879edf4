// Objects made, moved and reshaped with the pointer. A new object is dragged
// out as a live layer in the overlay and enters the drawing only at the
// release; moving and reshaping write the drawing at every drag event,
// starting again from the state at the press, and register one step at the
// release when anything changed.
#include <QLineF>
#include <cmath>
#include <limits>
#include <numbers>

#include "outils/Atelier.h"
#include "rendu/Bornes.h"
#include "toile/VueToile.h"

namespace pravik {

using moteur::Genre;
using moteur::Objet;
using moteur::Rectangle;

namespace {

// The end point of a new object pulled from its start to p. With Shift a
// segment snaps to the nearest multiple of 45° and keeps its length; any other
// kind spans a square.
QPointF extremite(const Objet& objet, QPointF p, bool maj)
{
    if (!maj)
        return p;
    const QPointF d = p - objet.a;
    if (moteur::estSegment(objet.genre)) {
        constexpr double pas = std::numbers::pi / 4;
        const double angle = std::round(std::atan2(d.y(), d.x()) / pas) * pas;
        const double r = std::hypot(d.x(), d.y());
        return objet.a + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    const double m = std::max(std::abs(d.x()), std::abs(d.y()));
    return objet.a + QPointF(d.x() < 0 ? -m : m, d.y() < 0 ? -m : m);
}

// Optional flags are stored only when set.
std::optional<bool> siActif(bool actif) { return actif ? std::optional<bool>(true) : std::nullopt; }

}  // namespace

std::int64_t VueToile::numeroSuivant(const moteur::Pravik& pravik)
{
    std::int64_t plus = 0;
    for (const auto& element : pravik.elements)
        if (const Objet* o = element.objet(); o && o->genre == Genre::numero)
            plus = std::max(plus, o->numero);
    // Past the largest number there is none: that one is given again.
    return plus == std::numeric_limits<std::int64_t>::max() ? plus : plus + 1;
}

void VueToile::commencerCreation(Outil outil, QPointF p)
{
    const auto g = genre(outil);
    if (!g)
        return;
    Objet o = Objet::creer(*g, p, p, atelier_.couleur(), atelier_.epaisseur(), 24);
    switch (outil) {
    case Outil::texte:
        o.taillePolice = atelier_.taillePolice();
        o.plein = atelier_.bulle();  // the speech bubble
        o.police = atelier_.police();
        o.gras = atelier_.gras();
        o.italique = atelier_.italique();
        o.contour = atelier_.contourTexte();
        editerTexte(o, true);
        return;
    case Outil::ligne:
    case Outil::fleche:
    case Outil::cadre:
    case Outil::ellipse:
        o.pointilles = siActif(atelier_.pointilles());
        if (outil == Outil::fleche)
            o.deuxPointes = siActif(atelier_.deuxPointes());
        if (outil == Outil::cadre || outil == Outil::ellipse)
            o.plein = atelier_.plein();
        break;
    case Outil::surligneur:
        o.couleur = moteur::Teinte::jaune();
        break;
    case Outil::tampon: {
        o.epaisseur = 4;
        o.taillePolice = 2 * atelier_.taillePolice();
        o.texte = atelier_.tampon();
        const Rectangle r = moteur::Rendu::zoneBrute(o);  // centred on the click
        o.deplacer(-r.largeur / 2, r.hauteur / 2);
        ajouterObjet(o, QStringLiteral("Tampon"));
        return;
    }
    case Outil::numero:
        o.epaisseur = 4;
        o.taillePolice = atelier_.taillePolice();
        o.numero = numeroSuivant(pravik_);
        ajouterObjet(o, QStringLiteral("Numéro"));
        return;
    default:
        break;
    }
    auto calque = calqueProvisoire(o);
    apercu_->ajouter(calque->couche());
    geste_ = geste::Creation{calque};
}

void VueToile::glisserCreation(geste::Creation& creation, QPointF p, bool maj)
{
    Objet o = creation.calque->objet();
    o.b = extremite(o, p, maj);
    creation.calque->setObjet(o);
    redessinerAEchelle(*creation.calque);
}

void VueToile::relacherCreation(const geste::Creation& creation)
{
    creation.calque->couche()->retirerDuParent();
    const Objet& o = creation.calque->objet();
    // Smaller than 3 screen points: a click, not a drawing.
    if (QLineF(o.a, o.b).length() > 3 * unite())
        ajouterObjet(o, nom(atelier_.outil()));
}

void VueToile::commencerDeplacement(const Objet& objet, QPointF p, bool copier)
{
    // A press on a chosen object moves the whole choice.
    if (!idsSelection_.contains(objet.id)) {
        idsSelection_ = {objet.id};
        mettreAJourSelection();
    }
    auto avant = pravik_.elements;
    if (copier) {
        // The copies move; what they were copied from stays in place.
        idsSelection_ = dupliquer(false, 0, 0);
        mettreAJourSelection();
    }
    departGroupe_.clear();
    for (const QUuid& id : idsSelection_)
        if (auto o = pravik_.objet(id))
            departGroupe_.emplace(id, std::move(*o));
    // One object moving alone: what lies under it is kept while it moves.
    if (departGroupe_.size() == 1)
        if (const auto calque = calquesObjets_.find(departGroupe_.begin()->first); calque != calquesObjets_.end())
            affichage_->deplacer(calque->second->couche());
    geste_ = geste::Deplacement{objet.id, p, objet, std::move(avant)};
}

void VueToile::glisserDeplacement(const geste::Deplacement& deplacement, QPointF p)
{
    // From the state at the press each time, so that movements never add up.
    const QPointF d = p - deplacement.depart;
    for (const auto& [id, depart] : departGroupe_) {
        Objet o = depart;
        o.deplacer(d.x(), d.y());
        placerObjet(o);
    }
    mettreAJourSelection();
}

void VueToile::mettreAJourObjet(const Objet& objet)
{
    placerObjet(objet);
    mettreAJourSelection();
}

void VueToile::placerObjet(const Objet& objet)
{
    pravik_.remplacer(objet);
    placerCalque(objet);
}

std::shared_ptr<CalqueObjet> VueToile::calqueProvisoire(const Objet& objet)
{
    auto calque = nouveauCalqueObjet(objet);
    redessinerAEchelle(*calque);
    return calque;
}

void VueToile::placerCalque(const Objet& objet)
{
    const auto trouve = calquesObjets_.find(objet.id);
    if (trouve == calquesObjets_.end())
        return;
    CalqueObjet& calque = *trouve->second;
    const Rectangle avant = calque.couche()->cadre();
    calque.setObjet(objet);
    const Rectangle apres = calque.couche()->cadre();
    // A moved layer keeps its picture unless its size changed or it shows
    // what lies beneath it.
    if (moteur::estMasque(objet.genre) || apres.largeur != avant.largeur || apres.hauteur != avant.hauteur)
        redessinerAEchelle(calque);
}

void VueToile::redessinerAEchelle(CalqueObjet& calque)
{
    const double echelle = calque.couche()->echelleContenu();
    ajusterEchelle(calque);  // redraws when the scale changes
    if (calque.couche()->echelleContenu() == echelle)
        calque.redessiner();
}

void VueToile::relacherDeplacement(const QUuid& id, const Objet& objetDepart, std::vector<moteur::Element> avant)
{
    const auto objet = pravik_.objet(id);
    const bool nombreChange = pravik_.elements.size() != avant.size();
    const bool change = !objet || !(*objet == objetDepart) || nombreChange;
    bool image = objetDepart.genre == Genre::image;
    for (const auto& [i, o] : departGroupe_)
        image |= o.genre == Genre::image;
    departGroupe_.clear();
    if (change) {
        // Named by what the user did: an Alt-press copies, the selection tool
        // moves, an object tool edits.
        const QString nomAction = nombreChange                           ? QStringLiteral("Dupliquer")
                                  : atelier_.outil() == Outil::selection ? QStringLiteral("Déplacer")
                                                                         : QStringLiteral("Modifier");
        enregistrerAnnulation(nomAction, std::move(avant), {});
    }
    // Blur and pixelate boxes show the image that moved beneath them.
    if (image)
        rafraichirEffets();
    if (change)
        appelerSurModification();
}

Objet VueToile::redimensionner(const Objet& s, int poignee, QPointF depart, QPointF p, bool maj)
{
    const QPointF d = p - depart;
    Objet o = s;
    if (moteur::estSegment(s.genre)) {
        if (poignee == 0)
            o.a = s.a + d;
        else if (poignee == 1)
            o.b = s.b + d;
        else
            o.courber(s.milieu() + d);
        return o;
    }
    // Handles run counter-clockwise from the bottom-left corner: even ones are
    // corners, odd ones the middles of the sides.
    const Rectangle r = moteur::Rendu::zoneBrute(s);
    double gauche = r.minX(), droite = r.maxX(), bas = r.minY(), haut = r.maxY();
    if (poignee == 0 || poignee == 6 || poignee == 7)
        gauche += d.x();
    if (poignee >= 2 && poignee <= 4)
        droite += d.x();
    if (poignee >= 0 && poignee <= 2)
        bas += d.y();
    if (poignee >= 4 && poignee <= 6)
        haut += d.y();
    // Pulled past the opposite side, the box flips over without mirroring.
    const Rectangle n(std::min(gauche, droite), std::min(bas, haut), std::abs(droite - gauche), std::abs(haut - bas));

    // An image keeps its proportions by a corner and Shift inverts this;
    // anything else keeps them with Shift.
    const bool coin = poignee % 2 == 0;
    const bool proportions = s.genre == Genre::image ? coin != maj : maj;
    if (!proportions) {
        o.ajuster(n);
        return o;
    }
    const double e = std::max(n.largeur / std::max(1.0, r.largeur), n.hauteur / std::max(1.0, r.hauteur));
    const double l = r.largeur * e, h = r.hauteur * e;
    // The corner opposite the handle stays where the pulled box has it.
    const double x = poignee >= 2 && poignee <= 4 ? n.minX() : n.maxX() - l;
    const double y = poignee >= 4 && poignee <= 6 ? n.minY() : n.maxY() - h;
    o.ajuster(Rectangle(x, y, l, h));
    return o;
}

}  // namespace pravik
