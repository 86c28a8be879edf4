/*
 * Resolves the selection, kept as a list of ids, against the object list each time it publishes to
 * the Atelier. Edits pass through modifierSelection, which stores former values in historique_ and
 * a name in etapes; annuler pops both, so the two lists must keep the same length.
 */
#include "ToileFactice.h"

namespace pravik {

ToileFactice::ToileFactice(Atelier& atelier) : atelier_(atelier) { atelier_.definirVue(this); }

void ToileFactice::choisir(const std::vector<moteur::Objet>& choisis)
{
    ids_.clear();
    for (const moteur::Objet& o : choisis) {
        objets.push_back(o);
        ids_.append(o.id);
    }
    // This logs a call itself, so appels is cleared after it and the test's record starts empty.
    mettreAJourSelection();
    appels.clear();
}

void ToileFactice::definirIdsSelection(const QList<QUuid>& ids)
{
    appels << QStringLiteral("definirIdsSelection");
    // The Atelier keeps the former selection until mettreAJourSelection publishes this one.
    ids_ = ids;
}

void ToileFactice::mettreAJourSelection()
{
    appels << QStringLiteral("mettreAJourSelection");
    publier();
}

void ToileFactice::publier()
{
    std::optional<moteur::Objet> premier;
    int trouves = 0;
    // The order of the ids decides which object is first, and an id without an object is not
    // counted: A, X, B with X absent gives A and 2.
    for (const QUuid& id : ids_)
        for (const moteur::Objet& o : objets)
            if (o.id == id) {
                if (!premier)
                    premier = o;
                ++trouves;
            }
    atelier_.setSelection(premier);
    atelier_.setNombreChoisis(trouves);
}

void ToileFactice::outilChange() { appels << QStringLiteral("outilChange"); }

void ToileFactice::modifierSelection(const QString& nomAction, const std::function<void(moteur::Objet&)>& change)
{
    appels << QStringLiteral("modifierSelection");
    Etape etape{ids_, {}};
    bool modifie = false;
    for (moteur::Objet& o : objets) {
        if (!ids_.contains(o.id))
            continue;
        etape.avant.push_back(o);
        change(o);
        modifie = modifie || !(o == etape.avant.back());
    }
    if (!modifie)
        return;
    // A merged step drops its own copies and keeps the older ones: a value going 2, 4, 6 under one
    // name returns to 2 in one undo.
    const bool fusion = !etapes.isEmpty() && etapes.last() == nomAction && historique_.back().ids == ids_;
    if (!fusion) {
        etapes << nomAction;
        historique_.push_back(std::move(etape));
    }
    publier();
}

void ToileFactice::annuler()
{
    if (historique_.empty())
        return;
    for (const moteur::Objet& avant : historique_.back().avant)
        for (moteur::Objet& o : objets)
            if (o.id == avant.id)
                o = avant;
    historique_.pop_back();
    etapes.removeLast();
    publier();
}

QList<QUuid> ToileFactice::dupliquer(bool enregistrer, double dx, double dy)
{
    appels << QStringLiteral("dupliquer");
    duplications.push_back({enregistrer, dx, dy});
    return {};
}

void ToileFactice::changerOrdre(Ordre ordre)
{
    appels << QStringLiteral("changerOrdre");
    ordres.push_back(ordre);
}
void ToileFactice::supprimerSelection() { appels << QStringLiteral("supprimerSelection"); }

}  // namespace pravik
