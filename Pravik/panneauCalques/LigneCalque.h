#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

#include "engine/calques/CalquePeinture.h"
#include "engine/objets/Genre.h"
#include "engine/objets/Objet.h"

namespace moteur {
class Pravik;
}

namespace pravik {

class Atelier;

// One row of the layers list: a paint layer (shared, so the row shows its
// visibility and opacity as they are) or a copy of an object. Exactly one of
// the two is set; the id is the element's.
struct LigneCalque {
    QUuid id;
    moteur::CalquePtr calque;
    std::optional<moteur::Objet> objet;
};

// The rows of every element of the drawing, the top of the stack first.
std::vector<LigneCalque> lignesCalques(const moteur::Pravik& pravik);

// The row the panel's tools act on: the active paint layer when there is
// one, else the first chosen object, else none.
std::optional<QUuid> identifiantChoisi(const Atelier& atelier);

// The name a paint layer is listed under: "Peinture" for an unnamed one; the
// canvas's own names ("Peinture 3") through their number; others as they are.
QString nomAffiche(const QString& nom);
// The name an object is listed under: its kind's, its text for a text,
// "Numéro 4" for a step number.
QString nomObjet(const moteur::Objet& objet);
// The interface symbol of an object kind.
QString symboleGenre(moteur::Genre genre);

// "1 calque", "2 calques": a count with the singular word below 2.
QString texteCompte(std::size_t n, const QString& singulier, const QString& pluriel);

}  // namespace pravik
