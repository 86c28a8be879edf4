#pragma once

#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <optional>

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/toile/ChampTexte.h"
#include "engine/objets/Objet.h"

namespace pravik {

class VueToile;

// Text typed in place: a field laid over the drawing at the text object's
// place, at the drawing's magnification, so that what is typed shows where
// and as large as it will be drawn. The edited object stays out of the
// drawing (an existing one is only hidden) until the commit writes it back.
class TexteEnPlace final : public ContexteTexte {
public:
    explicit TexteEnPlace(VueToile& vue);

    void editerTexte(const moteur::Objet& objet, bool nouveau) override;
    // Commits the open field, if any: the text goes into the drawing as one
    // step "Texte"; an existing text emptied is deleted, a new one left empty
    // dropped. Whatever may conflict with an edit calls this first.
    void terminerEdition();
    // Commits the text being typed as an undo step of its own, apart from
    // the step that follows in the same turn.
    void terminerEditionAPart();
    // Whether the open field holds what its commit would change in the
    // drawing: text typed is a change of the document from its first
    // character, before it is committed.
    bool saisieModifiee() const;
    // The open field (none outside an edit) and the object it edits.
    ChampTexte* champ() const { return champ_; }
    const std::optional<moteur::Objet>& brouillon() const { return brouillon_; }
    const std::optional<QUuid>& idEnEdition() const { return idEnEdition_; }
    // Puts the field where its frame shows now (after a move or a zoom of the view).
    void placerChamp();

private:
    // The field fitted to its text, then placed on screen.
    void ajusterChamp(double marge, double taille);

    VueToile& vue_;
    std::optional<QUuid> idEnEdition_;
    QPointer<ChampTexte> champ_;
    std::optional<moteur::Objet> brouillon_;
    QRectF cadreChamp_;  // the field's frame in drawing units (y up)
    double tailleChamp_ = 12;  // the field's font size in drawing pixels
};

}  // namespace pravik
