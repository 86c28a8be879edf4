#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/calques/CalquePeinture.h"
#include "engine/calques/Retouche.h"
#include "engine/modele/Element.h"
#include "engine/objets/Objet.h"
#include "engine/affichage/Couche.h"
#include "engine/selection/Masque.h"

namespace moteur {
class Pravik;
}

namespace pravik {

class Atelier;
class CalqueObjet;

// The pixel zone as the tools make and move it.
class ContexteZone {
public:
    virtual ~ContexteZone() = default;

    virtual const std::optional<moteur::Masque>& masque() const = 0;
    virtual void definirMasque(std::optional<moteur::Masque> masque) = 0;
    // Marching ants along `chemin`, the zone left as it is.
    virtual void animerFourmis(const std::optional<QPainterPath>& chemin) = 0;
    // Lifts the zone's pixels into a new chosen image object on top.
    virtual std::optional<moteur::Objet> deplacerZone() = 0;
};

// Text typed in place, as the text tools open it.
class ContexteTexte {
public:
    virtual ~ContexteTexte() = default;

    // Opens the field over a text object (`nouveau`: not in the drawing yet),
    // committing any edit in progress first.
    virtual void editerTexte(const moteur::Objet& objet, bool nouveau) = 0;
};

// The chosen objects and the edits the tools make of them. Points are
// drawing points.
class ContexteEdition {
public:
    virtual ~ContexteEdition() = default;

    // In the order they were chosen; whoever writes them calls mettreAJourSelection.
    virtual QList<QUuid> idsSelection() const = 0;
    virtual void definirIdsSelection(const QList<QUuid>& ids) = 0;
    virtual void mettreAJourSelection() = 0;
    virtual void basculerChoix(const QUuid& id) = 0;
    virtual std::optional<int> poigneeSous(QPointF point) const = 0;
    virtual std::optional<moteur::Objet> objetSous(QPointF point,
                                                   std::optional<moteur::Genre> genre = std::nullopt) const = 0;
    virtual QList<QUuid> dupliquer(bool enregistrer, double dx, double dy) = 0;
    // Adds a new object as one step (it is not chosen).
    virtual void ajouterObjet(const moteur::Objet& objet, const QString& nom) = 0;
};

// The display of the objects as the tools draw and move them.
class ContexteObjets {
public:
    virtual ~ContexteObjets() = default;

    // The overlays: the node of the gesture's own drawing, the outline of
    // the chosen objects.
    virtual const std::shared_ptr<moteur::Couche>& apercu() const = 0;
    virtual const std::shared_ptr<moteur::Couche>& contourSelection() const = 0;
    // A layer for an object not in the drawing, drawn at the current zoom.
    virtual std::shared_ptr<CalqueObjet> calqueProvisoire(const moteur::Objet& objet) = 0;
    virtual void redessinerAEchelle(CalqueObjet& calque) = 0;
    // Writes one object into the drawing and its layer, without the selection display.
    virtual void placerObjet(const moteur::Objet& objet) = 0;
    // The object `id` starts moving alone: the display keeps what lies under it.
    virtual void deplacerSeul(const QUuid& id) = 0;
    // The element list was changed in place: the object layers follow it.
    virtual void synchroniserCalques() = 0;
    // The pixels changed: the blur and pixelate boxes take them again.
    virtual void rafraichirEffets() = 0;
};

// The paint layers as the brushes reach them.
class ContextePeinture {
public:
    virtual ~ContextePeinture() = default;

    // The layer a brush paints on (added on top when there is none), whose
    // strokes the display then follows apart.
    virtual moteur::CalquePtr calqueAPeindre() = 0;
    virtual void suivreTraits(const moteur::CalquePtr& calque) = 0;
    // Shows at once what strokes changed since the last frame.
    virtual void montrerTraits() = 0;
};

// The undo steps of the tools' changes.
class ContexteHistorique {
public:
    using Retouches = std::vector<std::pair<moteur::CalquePtr, moteur::RetouchePtr>>;

    virtual ~ContexteHistorique() = default;

    virtual void enregistrerAnnulation(const QString& nom, std::vector<moteur::Element> avant,
                                       Retouches retouches) = 0;
    // Every change of the drawing ends here.
    virtual void appelerSurModification() = 0;
    // A change of pixels made: the step `nom` registered, the effects and
    // whoever watches the drawing told.
    virtual void validerRetouche(const QString& nom, std::vector<moteur::Element> avant, Retouches retouches) = 0;
};

// What the tools reach of the canvas they work on: the drawing and the tool
// settings, and the parts of the canvas each job of theirs needs.
class ContexteToile {
public:
    virtual ~ContexteToile() = default;

    virtual moteur::Pravik& pravik() const = 0;
    virtual Atelier& atelier() const = 0;
    // One screen point in drawing units.
    virtual double unite() const = 0;

    virtual ContexteEdition& edition() = 0;
    virtual ContexteObjets& objets() = 0;
    virtual ContextePeinture& affichage() = 0;
    virtual ContexteHistorique& historique() = 0;
    virtual ContexteZone& zone() = 0;
    virtual ContexteTexte& texte() = 0;
};

}  // namespace pravik
