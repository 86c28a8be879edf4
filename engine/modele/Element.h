#pragma once

#include <QUuid>
#include <variant>

#include "engine/calques/CalquePeinture.h"
#include "engine/objets/Objet.h"

namespace moteur {

// One element of a drawing's stack: a paint layer, held by reference, or a
// vector object, held by value. Copying a list of elements copies the objects
// and shares the layers (whose pixels undo restores through Retouche records).
class Element {
public:
    Element(CalquePtr calque) : contenu_(std::move(calque)) {}
    Element(Objet objet) : contenu_(std::move(objet)) {}

    QUuid id() const;
    // The object, or null for a paint layer.
    const Objet* objet() const { return std::get_if<Objet>(&contenu_); }
    // The paint layer, or null for an object.
    CalquePtr calque() const;

private:
    std::variant<CalquePtr, Objet> contenu_;
};

}  // namespace moteur
