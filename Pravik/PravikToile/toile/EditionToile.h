#pragma once

#include <QList>
#include <QObject>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/outils/ToileOutils.h"
#include "engine/objets/Objet.h"

namespace pravik {

class VueToile;

// The chosen objects of a canvas and the commands that edit them: their
// outline and handles, their publication to the tool settings, the hit
// tests on which a press decides what it touched, and the changes, deletion,
// duplication and restacking the menus, the settings column and the tools
// make of them, each one undo step. The Atelier reaches it as its canvas.
class EditionToile final : public QObject, public ToileOutils, public ContexteEdition {
    Q_OBJECT
    Q_INTERFACES(pravik::ToileOutils)
public:
    explicit EditionToile(VueToile& vue);

    // --- Chosen objects, in the order they were chosen. Whoever writes them
    // calls mettreAJourSelection.
    QList<QUuid> idsSelection() const override { return idsSelection_; }
    void definirIdsSelection(const QList<QUuid>& ids) override { idsSelection_ = ids; }
    void mettreAJourSelection() override;
    void basculerChoix(const QUuid& id) override;
    // Chooses every object (with the selection tool).
    void toutChoisir();
    std::optional<int> poigneeSous(QPointF point) const override;
    std::optional<moteur::Objet> objetSous(QPointF point,
                                           std::optional<moteur::Genre> genre = std::nullopt) const override;
    static bool objetTouche(const moteur::Objet& objet, std::optional<moteur::Genre> genre, QPointF point,
                            double tolerance);
    static std::vector<QPointF> pointsPoignees(const moteur::Objet& objet);

    // --- Edits.
    void modifierSelection(const QString& nom, const std::function<void(moteur::Objet&)>& changement) override;
    void deplacerSelection(const QString& nom, double dx, double dy);
    void supprimerSelection() override;
    QList<QUuid> dupliquer(bool enregistrer, double dx, double dy) override;
    void changerOrdre(Ordre ordre) override;
    void ajouterObjet(const moteur::Objet& objet, const QString& nom) override;
    // Writes one object into the drawing, its layer and the selection display.
    void mettreAJourObjet(const moteur::Objet& objet);
    void outilChange() override;

private:
    std::vector<moteur::Objet> objetsChoisis() const;
    // The step numbers left run 1, 2, 3… again.
    void renumeroter();

    VueToile& vue_;
    QList<QUuid> idsSelection_;
};

}  // namespace pravik
