#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/EtatPravik.h"
#include "engine/modele/Pravik.h"

namespace pravik {

class VueToile;

// The undo history of a canvas: every change it makes to the drawing is
// registered (when it has a history) as a step holding the element list
// from before, or a snapshot of the whole drawing. Every change ends with
// appelerSurModification.
class HistoriqueToile final : public ContexteHistorique {
public:
    explicit HistoriqueToile(VueToile& vue);
    ~HistoriqueToile() override;

    // Where steps are registered; none: edits are not undoable. Not owned.
    // An undo or redo there ends the gesture and commits the text being
    // typed first.
    void setAnnulations(Annulations* annulations);
    Annulations* annulations() const { return annulations_; }

    // Called last by every operation that changed the drawing.
    std::function<void()> surModification;
    // Counts a generation, then calls the hook.
    void appelerSurModification() override;
    // Changes with every change of the drawing: work started on one
    // generation is stale once it differs.
    std::uint64_t generation() const { return generation_; }

    // Registers the step `nom` that `restauration` undoes; it goes with the canvas.
    void enregistrerEtape(const QString& nom, std::function<void()> restauration);
    void enregistrerAnnulation(const QString& nom, std::vector<moteur::Element> elements,
                               Retouches retouches) override;
    void validerRetouche(const QString& nom, std::vector<moteur::Element> avant, Retouches retouches) override;
    // Puts back the former tiles of paint layers; the tiles they replace.
    static Retouches restaurerRetouches(const Retouches& retouches);

    // Changes the whole drawing as one step `nom`: commits the text being
    // typed (as its own step, below), snapshots the drawing, runs `operation`
    // on it, registers the step that restores the snapshot and refits the
    // canvas, which clears the zone. The same whether or not the operation
    // changed anything; without an undo history the change simply stands.
    void commandeDessinEntier(const QString& nom, const std::function<void(moteur::Pravik&)>& operation);

    // Whether an edit named `nom` of `ids` at `maintenant` merges into the
    // last mergeable one (whose step then leads to the drawing as the edit
    // leaves it), and the note of the one just made. Any other step ends the
    // merging.
    bool fusionner(const QString& nom, const QList<QUuid>& ids, double maintenant);
    void noterModif(const QString& nom, const QList<QUuid>& ids, double maintenant);

private:
    void restaurer(const QString& nom, std::vector<moteur::Element> elements, const Retouches& retouches);
    void restaurerTaille(const moteur::EtatPravik& etat, const QString& nom);
    // The step that puts the drawing back to `etat`, named `nom`.
    void enregistrerTaille(const moteur::EtatPravik& etat, const QString& nom);

    // The last mergeable edit: action name, chosen objects, time.
    struct DerniereModif {
        QString nom;
        QList<QUuid> ids;
        double quand;
    };

    VueToile& vue_;
    QPointer<Annulations> annulations_;
    QMetaObject::Connection avantRejouer_;
    std::optional<DerniereModif> derniereModif_;
    std::uint64_t generation_ = 0;
};

}  // namespace pravik
