/*
 * Looks at which alternative the variant holds; id() tries the object first, then the layer.
 */
#include "engine/modele/Element.h"

namespace moteur {

QUuid Element::id() const
{
    if (const Objet* o = objet())
        return o->id;
    return std::get<CalquePtr>(contenu_)->id();
}

CalquePtr Element::calque() const
{
    const CalquePtr* c = std::get_if<CalquePtr>(&contenu_);
    return c ? *c : nullptr;
}

}  // namespace moteur
