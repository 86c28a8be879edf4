#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>

#include "engine/couleurs/Teinte.h"
#include "engine/objets/Objet.h"

namespace pravik {

// Where changerOrdre puts the selected objects among the other elements: in
// front of all of them, one step forward, one step back, behind all of them.
enum class Ordre : std::uint8_t { premierPlan, avancer, reculer, arrierePlan };

// What the tool settings and their views use of a document's canvas: its
// object selection and the changes to the selected objects, each one undo
// step. The canvas's editing part implements it and declares
// Q_INTERFACES(pravik::ToileOutils), so that an Atelier can hold it weakly
// through its QObject (see Atelier::definirVue). Main thread only.
class ToileOutils {
public:
    virtual ~ToileOutils() = default;

    // The identifiers of the selected vector objects, empty when none is.
    virtual QList<QUuid> idsSelection() const = 0;
    virtual void definirIdsSelection(const QList<QUuid>& ids) = 0;
    // Rebuilds the outline and handles from idsSelection, then publishes into
    // the Atelier a copy of the first selected object that exists (none when
    // none does) and, when it differs, the number of selected objects found.
    virtual void mettreAJourSelection() = 0;
    // The reaction to a change of Atelier::outil: a paint-area tool empties the
    // object selection; the cursor of the new tool shows.
    virtual void outilChange() = 0;

    // Applies `change` to every selected object and writes back those that
    // changed as one undo step named `nomAction`; a step of the same name on the
    // same objects within 1.2 s merges with the previous one. Nothing selected,
    // or nothing changed: the drawing and its history stay as they are.
    virtual void modifierSelection(const QString& nomAction, const std::function<void(moteur::Objet&)>& change) = 0;
    void modifierCouleurSelection(const QString& nomAction, const moteur::Teinte& couleur)
    {
        modifierSelection(nomAction, [couleur](moteur::Objet& o) { o.couleur = couleur; });
    }
    void modifierTexteSelection(const QString& nomAction, const QString& texte)
    {
        modifierSelection(nomAction, [texte](moteur::Objet& o) { o.texte = texte; });
    }

    // Copies the selected objects under new identifiers, moved by (dx, dy) in
    // drawing units (y up), each just above its original; a copied step number
    // takes the next free number. With `enregistrer` and at least one copy,
    // one undo step "Dupliquer". The copies become the selection; returns them.
    virtual QList<QUuid> dupliquer(bool enregistrer, double dx, double dy) = 0;
    // Moves the selected objects, keeping their relative order; one step
    // forward or back passes the next element that is not selected. One undo
    // step "Ordre" when the order actually changes.
    virtual void changerOrdre(Ordre ordre) = 0;
    // Removes the selected objects (renumbering the step numbers left), one
    // undo step "Supprimer"; nothing selected: nothing happens.
    virtual void supprimerSelection() = 0;
};

}  // namespace pravik

#define PRAVIK_TOILE_OUTILS_IID "fr.tulza.pravik.ToileOutils"
Q_DECLARE_INTERFACE(pravik::ToileOutils, PRAVIK_TOILE_OUTILS_IID)
