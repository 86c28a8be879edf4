#pragma once

#include <QObject>
#include <QStringList>

#include <vector>

#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/outils/ToileOutils.h"

namespace pravik {

// A canvas for the tests of the tools and their views: a plain list of
// objects, a selection, and a record of what was asked of it. Like the real
// canvas it holds its Atelier and links the Atelier back to itself.
class ToileFactice : public QObject, public ToileOutils {
    Q_OBJECT
    Q_INTERFACES(pravik::ToileOutils)
public:
    explicit ToileFactice(Atelier& atelier);

    // The drawing's objects, bottom first, and the names of the undo steps
    // registered, oldest first. As on the real canvas, a change of the same
    // name on the same objects as the step before merges with it (the fake
    // has no clock: every such change counts as within the merge delay).
    std::vector<moteur::Objet> objets;
    QStringList etapes;
    // Every call received, by operation name ("outilChange", …), in order;
    // the arguments of dupliquer and changerOrdre, in order.
    QStringList appels;
    struct Duplication {
        bool enregistrer;
        double dx, dy;
        bool operator==(const Duplication&) const = default;
    };
    std::vector<Duplication> duplications;
    std::vector<Ordre> ordres;

    // Adds objects and selects them, publishing the selection as the real
    // canvas does.
    void choisir(const std::vector<moteur::Objet>& choisis);

    QList<QUuid> idsSelection() const override { return ids_; }
    void definirIdsSelection(const QList<QUuid>& ids) override;
    void mettreAJourSelection() override;
    void outilChange() override;
    void modifierSelection(const QString& nomAction, const std::function<void(moteur::Objet&)>& change) override;
    QList<QUuid> dupliquer(bool enregistrer, double dx, double dy) override;
    void changerOrdre(Ordre ordre) override;
    void supprimerSelection() override;

    // Undoes the last step of modifierSelection: its objects get back the
    // values they had before it, and the selection is published again.
    void annuler();

private:
    struct Etape {
        QList<QUuid> ids;
        std::vector<moteur::Objet> avant;
    };
    std::vector<Etape> historique_;
    // Publishes the first selected object and the count into the Atelier.
    void publier();

    Atelier& atelier_;
    QList<QUuid> ids_;
};

}  // namespace pravik
