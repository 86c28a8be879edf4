// The chosen objects and their edits. Changes made without dragging: one
// operation applies a change to each, writes back those that changed and
// registers one step; quick successive edits of the same kind on the same
// objects merge. Every size here is in screen points (drawing units divided
// by the zoom).
#include "Pravik/PravikToile/toile/EditionToile.h"

#include <algorithm>
#include <cmath>

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/gestes/ManiementNumero.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "SoclevaUI/temps/Clock.h"
#include "engine/rendu/Bornes.h"

namespace pravik {

using moteur::Element;
using moteur::Objet;
using moteur::Rectangle;

EditionToile::EditionToile(VueToile& vue) : vue_(vue) {}

// Follows the order in which the objects were chosen. An id that is no longer in the drawing is
// skipped, so the result may be shorter than idsSelection_, or empty.
std::vector<Objet> EditionToile::objetsChoisis() const
{
    std::vector<Objet> objets;
    for (const QUuid& id : idsSelection_)
        if (auto objet = vue_.pravik().objet(id))
            objets.push_back(std::move(*objet));
    return objets;
}

// Rebuilds what depends on the selection: the object and count held by the Atelier, then the
// outline and the handles. It must run again after a change to idsSelection_, to a chosen object
// or to the zoom, since the sizes are computed here from the current unit.
void EditionToile::mettreAJourSelection()
{
    const std::vector<Objet> objets = objetsChoisis();
    const int n = int(objets.size());
    Atelier& atelier = vue_.atelier();
    atelier.setSelection(objets.empty() ? std::nullopt : std::optional<Objet>(objets.front()));
    if (atelier.nombreChoisis() != n)
        atelier.setNombreChoisis(n);

    const double u = vue_.unite();
    moteur::Lot lot;
    const auto& contourSelection = vue_.objets().contourSelection();
    const auto& noeudPoignees = vue_.objets().poignees();
    auto contour = *contourSelection->forme();
    auto poignees = *noeudPoignees->forme();
    contour.chemin = QPainterPath();
    poignees.chemin = QPainterPath();
    // Styled even when empty: the rubber band is drawn in the same outline.
    contour.trait->largeur = 1.5 * u;
    contour.trait->tirets = {5 * u, 4 * u};
    if (n > 0) {
        for (const Objet& objet : objets) {
            // A line or arrow chosen alone gets no frame, only its handles; among several objects
            // it is framed like the others.
            if (n == 1 && moteur::estSegment(objet.genre))
                continue;
            contour.chemin.addRect(moteur::Rendu::zoneBrute(objet).agrandi(3 * u, 3 * u).versQRectF());
        }
        poignees.trait->largeur = 1.5 * u;
        // Handles are drawn for a single object only, which matches poigneeSous. With u = 0.5,
        // each is a circle 4.5 drawing units wide, centred on its point.
        if (n == 1)
            for (const QPointF& p : pointsPoignees(objets.front()))
                poignees.chemin.addEllipse(QRectF(p.x() - 4.5 * u, p.y() - 4.5 * u, 9 * u, 9 * u));
    }
    contourSelection->setForme(contour);
    noeudPoignees->setForme(poignees);
}

// A newly chosen id goes to the end, so the first one chosen stays the object given to the Atelier
// until it is removed.
void EditionToile::basculerChoix(const QUuid& id)
{
    const auto position = std::find(idsSelection_.begin(), idsSelection_.end(), id);
    if (position == idsSelection_.end())
        idsSelection_.push_back(id);
    else
        idsSelection_.erase(position);
    mettreAJourSelection();
}

void EditionToile::toutChoisir()
{
    vue_.atelier().choisirOutil(Outil::selection);
    QList<QUuid> ids;
    for (const Objet& o : vue_.pravik().objets())
        ids.push_back(o.id);
    idsSelection_ = ids;
    mettreAJourSelection();
}

// The position in the returned list is the handle's number, which poigneeSous gives back, so the
// order must not change. For a segment 0 and 1 are the ends and 2 the middle; texts and numbers
// have no handles.
std::vector<QPointF> EditionToile::pointsPoignees(const Objet& objet)
{
    switch (objet.genre) {
    case moteur::Genre::ligne:
    case moteur::Genre::fleche:
        return {objet.a, objet.b, objet.milieu()};
    case moteur::Genre::texte:
    case moteur::Genre::numero:
        return {};
    default:
        break;
    }
    // Counter-clockwise from the bottom-left corner (y up): even numbers are
    // corners, odd ones side midpoints, k and k + 4 opposite.
    const Rectangle r = moteur::Rendu::zoneBrute(objet);
    return {{r.minX(), r.minY()},    {r.milieuX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.milieuY()},
            {r.maxX(), r.maxY()},    {r.milieuX(), r.maxY()}, {r.minX(), r.maxY()}, {r.minX(), r.milieuY()}};
}

std::optional<int> EditionToile::poigneeSous(QPointF point) const
{
    if (idsSelection_.size() != 1)
        return std::nullopt;
    const auto objet = vue_.pravik().objet(idsSelection_.front());
    if (!objet)
        return std::nullopt;
    // Wider than the drawn radius of 4.5 units, so a press slightly beside a handle still takes
    // it.
    const double tolerance = 8 * vue_.unite();
    const auto points = pointsPoignees(*objet);
    for (std::size_t i = 0; i < points.size(); ++i)  // overlapping handles: the lowest number wins
        if (std::hypot(points[i].x() - point.x(), points[i].y() - point.y()) <= tolerance)
            return int(i);
    return std::nullopt;
}

// Searches from the end of the element list, where the front of the drawing is, so the foremost
// object wins. The result is a copy: changing it leaves the drawing as it was.
std::optional<Objet> EditionToile::objetSous(QPointF point, std::optional<moteur::Genre> genre) const
{
    const double tolerance = 6 * vue_.unite();
    const auto& elements = vue_.pravik().elements;
    // Paint layers neither stop nor hide anything.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (const Objet* objet = it->objet(); objet && objetTouche(*objet, genre, point, tolerance))
            return *objet;
    return std::nullopt;
}

bool EditionToile::objetTouche(const Objet& objet, std::optional<moteur::Genre> genre, QPointF point, double tolerance)
{
    if (genre && objet.genre != *genre)
        return false;
    return moteur::Rendu::touche(objet, point, tolerance);
}

// Each object is changed on a copy and written back only if it differs, so a change without effect
// registers no step and reports nothing. `changement` must keep the object's id, by which the
// drawing and the selection find it.
void EditionToile::modifierSelection(const QString& nom, const std::function<void(Objet&)>& changement)
{
    moteur::Pravik& pravik = vue_.pravik();
    auto avant = pravik.elements;
    bool change = false;
    for (const QUuid& id : idsSelection_) {
        auto objet = pravik.objet(id);
        if (!objet)
            continue;
        Objet modifie = *objet;
        changement(modifie);
        if (modifie == *objet)
            continue;
        pravik.remplacer(modifie);
        change = true;
    }
    if (!change)
        return;

    HistoriqueToile& historique = vue_.historique();
    const double maintenant = socleva::Clock::current().now();
    // When the edit merges with the previous step, `avant` is dropped and undo returns to the
    // state before the first of the merged edits. The edit is noted in both cases, so that the
    // next one can be compared with it.
    if (!historique.fusionner(nom, idsSelection_, maintenant))
        historique.enregistrerAnnulation(nom, std::move(avant), {});
    historique.noterModif(nom, idsSelection_, maintenant);
    vue_.objets().synchroniserCalques();
    historique.appelerSurModification();
}

void EditionToile::deplacerSelection(const QString& nom, double dx, double dy)
{
    modifierSelection(nom, [&](Objet& o) { o.deplacer(dx, dy); });
}

void EditionToile::supprimerSelection()
{
    if (idsSelection_.empty())
        return;
    moteur::Pravik& pravik = vue_.pravik();
    // Taken before the removal and the renumbering, so that one undo restores both the objects and
    // their former numbers.
    auto avant = pravik.elements;
    bool numeroSupprime = false;
    std::erase_if(pravik.elements, [&](const Element& e) {
        if (std::find(idsSelection_.begin(), idsSelection_.end(), e.id()) == idsSelection_.end())
            return false;
        numeroSupprime |= e.objet() && e.objet()->genre == moteur::Genre::numero;
        return true;
    });
    if (numeroSupprime)
        renumeroter();
    idsSelection_.clear();
    vue_.historique().enregistrerAnnulation("Supprimer", std::move(avant), {});
    vue_.objets().synchroniserCalques();
    vue_.historique().appelerSurModification();
}

// Closes the gaps in the numbering: after 2 is deleted from 1, 2, 3, 4, the remaining 1, 3, 4
// become 1, 2, 3. It registers no step of its own; the caller must have copied the elements
// beforehand.
void EditionToile::renumeroter()
{
    moteur::Pravik& pravik = vue_.pravik();
    std::vector<Objet> numeros;
    for (const Objet& o : pravik.objets())
        if (o.genre == moteur::Genre::numero)
            numeros.push_back(o);
    // Stable, so objects sharing a number keep their order in the drawing.
    std::stable_sort(numeros.begin(), numeros.end(), [](const Objet& a, const Objet& b) { return a.numero < b.numero; });
    for (std::size_t i = 0; i < numeros.size(); ++i) {
        if (numeros[i].numero == std::int64_t(i + 1))
            continue;
        numeros[i].numero = std::int64_t(i + 1);
        pravik.remplacer(numeros[i]);
    }
}

// Returns the ids of the copies. Without `enregistrer` the selection stays on the originals and no
// step is registered, which leaves both to the caller.
QList<QUuid> EditionToile::dupliquer(bool enregistrer, double dx, double dy)
{
    moteur::Pravik& pravik = vue_.pravik();
    auto avant = pravik.elements;
    QList<QUuid> nouveaux;
    for (const QUuid& id : idsSelection_) {
        auto objet = pravik.objet(id);
        // Looked up anew for each object, because every copy inserted shifts those after it: A, B
        // becomes A, A', B, then A, A', B, B'.
        const auto position = pravik.index(id);
        if (!objet || !position)
            continue;
        Objet copie = *objet;
        copie.id = QUuid::createUuid();
        copie.deplacer(dx, dy);
        if (copie.genre == moteur::Genre::numero)
            copie.numero = ManiementNumero::numeroSuivant(pravik);
        pravik.elements.insert(pravik.elements.begin() + std::ptrdiff_t(*position + 1), Element(copie));
        nouveaux.push_back(copie.id);
    }
    if (nouveaux.empty())
        return nouveaux;
    if (!enregistrer) {
        vue_.objets().synchroniserCalques();
        return nouveaux;
    }
    vue_.historique().enregistrerAnnulation("Dupliquer", std::move(avant), {});
    vue_.objets().synchroniserCalques();
    idsSelection_ = nouveaux;
    mettreAJourSelection();
    vue_.historique().appelerSurModification();
    return nouveaux;
}

// The chosen elements are taken out, gathered into one block in their drawing order, and put back
// at index `p` among the others. Objects that were apart therefore end up next to each other.
void EditionToile::changerOrdre(Ordre ordre)
{
    if (idsSelection_.empty())
        return;
    moteur::Pravik& pravik = vue_.pravik();
    const auto avant = pravik.elements;
    std::vector<Element> choisis, autres;
    std::optional<std::size_t> premier, dernier;
    for (std::size_t i = 0; i < avant.size(); ++i) {
        const bool choisi = std::find(idsSelection_.begin(), idsSelection_.end(), avant[i].id()) != idsSelection_.end();
        (choisi ? choisis : autres).push_back(avant[i]);
        if (choisi) {
            premier = premier.value_or(i);
            dernier = i;
        }
    }
    if (choisis.empty())
        return;
    const auto k = std::ptrdiff_t(choisis.size());
    const auto nAutres = std::ptrdiff_t(autres.size());
    std::ptrdiff_t p = 0;
    switch (ordre) {
    case Ordre::premierPlan: p = nAutres; break;
    // The last chosen element has dernier - k + 1 others below it, and the block goes one further.
    // In A, B, C, D with B chosen, p = 1 - 1 + 2 = 2 gives A, C, B, D; the clamp holds the block
    // at the top.
    case Ordre::avancer: p = std::clamp(std::ptrdiff_t(*dernier) - k + 2, std::ptrdiff_t(0), nAutres); break;
    // The first chosen element has `premier` others below it, so one less moves the block down a
    // place: with B chosen, p = 0 gives B, A, C, D.
    case Ordre::reculer: p = std::clamp(std::ptrdiff_t(*premier) - 1, std::ptrdiff_t(0), nAutres); break;
    case Ordre::arrierePlan: p = 0; break;
    }
    autres.insert(autres.begin() + p, choisis.begin(), choisis.end());
    // A block already in its place, such as the front object brought forward, leaves no empty step
    // in the history.
    if (std::equal(autres.begin(), autres.end(), avant.begin(), avant.end(),
                   [](const Element& a, const Element& b) { return a.id() == b.id(); }))
        return;
    pravik.elements = std::move(autres);
    vue_.historique().enregistrerAnnulation("Ordre", avant, {});
    vue_.objets().synchroniserCalques();
    vue_.objets().rafraichirEffets();
    vue_.historique().appelerSurModification();
}

// The drawing itself decides the index at which the object goes in. The selection is not touched,
// so a caller that wants the new object chosen must do it.
void EditionToile::ajouterObjet(const Objet& objet, const QString& nom)
{
    moteur::Pravik& pravik = vue_.pravik();
    auto avant = pravik.elements;
    pravik.elements.insert(pravik.elements.begin() + std::ptrdiff_t(pravik.indexPourAjouter(objet)), Element(objet));
    vue_.historique().enregistrerAnnulation(nom, std::move(avant), {});
    vue_.objets().synchroniserCalques();
    vue_.historique().appelerSurModification();
}

// Registers no step and reports no change by itself. The object is placed first, because the
// outline is measured on the objects of the drawing.
void EditionToile::mettreAJourObjet(const Objet& objet)
{
    vue_.objets().placerObjet(objet);
    mettreAJourSelection();
}

void EditionToile::outilChange()
{
    // A tool that works on the paint leaves no object chosen.
    if (fiche(vue_.atelier().outil()).peinture) {
        // Emptied before the update, which reads the ids to redraw the outline and the handles.
        idsSelection_.clear();
        mettreAJourSelection();
    }
    vue_.affichage().outilChange();
    vue_.gestes().installerCurseurs();
}

}  // namespace pravik
