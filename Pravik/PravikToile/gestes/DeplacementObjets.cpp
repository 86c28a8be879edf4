#include "Pravik/PravikToile/gestes/DeplacementObjets.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/rendu/Bornes.h"

namespace pravik {

using moteur::Genre;
using moteur::Objet;
using moteur::Rectangle;

void DeplacementObjets::deplacer(const Objet& saisi, QPointF depart, std::vector<moteur::Element> avant,
                                 std::map<QUuid, Objet> groupe)
{
    etat_ = Etat{std::nullopt, depart, saisi, std::move(avant), std::move(groupe)};
}

void DeplacementObjets::saisirPoignee(const Objet& objet, int poignee, QPointF depart)
{
    etat_ = Etat{poignee, depart, objet, toile_.pravik().elements, {}};
}

void DeplacementObjets::glisser(const Pointeur& pointeur)
{
    if (!etat_)
        return;
    if (etat_->poignee) {
        toile_.objets().placerObjet(
            redimensionner(etat_->objetDepart, *etat_->poignee, etat_->depart, pointeur.point, pointeur.maj()));
    } else {
        // From the state at the press each time, so that movements never add up.
        const QPointF d = pointeur.point - etat_->depart;
        for (const auto& [id, depart] : etat_->groupe) {
            Objet o = depart;
            o.deplacer(d.x(), d.y());
            toile_.objets().placerObjet(o);
        }
    }
    toile_.edition().mettreAJourSelection();
}

void DeplacementObjets::relacher()
{
    auto etat = std::exchange(etat_, std::nullopt);
    if (!etat)
        return;
    moteur::Pravik& pravik = toile_.pravik();
    const auto objet = pravik.objet(etat->objetDepart.id);
    const bool nombreChange = pravik.elements.size() != etat->avant.size();
    const bool change = !objet || !(*objet == etat->objetDepart) || nombreChange;
    bool image = etat->objetDepart.genre == Genre::image;
    for (const auto& [i, o] : etat->groupe)
        image |= o.genre == Genre::image;
    if (change) {
        // Named by what the user did: an Alt-press copies, the selection tool
        // moves, an object tool edits.
        const QString nomAction = nombreChange                                    ? QStringLiteral("Dupliquer")
                                  : toile_.atelier().outil() == Outil::selection ? QStringLiteral("Déplacer")
                                                                                  : QStringLiteral("Modifier");
        toile_.historique().enregistrerAnnulation(nomAction, std::move(etat->avant), {});
    }
    // Blur and pixelate boxes show the image that moved beneath them.
    if (image)
        toile_.objets().rafraichirEffets();
    if (change)
        toile_.historique().appelerSurModification();
}

bool DeplacementObjets::annuler()
{
    auto etat = std::exchange(etat_, std::nullopt);
    if (!etat)
        return false;
    // Back to the press, duplicates of an Alt-press included.
    toile_.pravik().elements = std::move(etat->avant);
    toile_.objets().synchroniserCalques();
    if (etat->objetDepart.genre == Genre::image)
        toile_.objets().rafraichirEffets();
    return true;
}

Geste DeplacementObjets::geste() const
{
    if (!etat_)
        return geste::Aucun{};
    if (etat_->poignee)
        return geste::Redimension{};
    return geste::Deplacement{};
}

Objet DeplacementObjets::redimensionner(const Objet& s, int poignee, QPointF depart, QPointF p, bool maj)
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
