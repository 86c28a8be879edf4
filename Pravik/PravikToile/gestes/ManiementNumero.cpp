/*
 * Gives a new object the number after the largest one in the drawing and adds it at the press. The
 * number is worked out from the elements present, so gaps are not refilled: with 1, 2 and 5 the
 * next is 6, and once 5 is removed it is 3.
 */
#include "Pravik/PravikToile/gestes/ManiementNumero.h"

#include <limits>

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"

namespace pravik {

std::int64_t ManiementNumero::numeroSuivant(const moteur::Pravik& pravik)
{
    // Starting from 0 makes the first number 1.
    std::int64_t plus = 0;
    for (const auto& element : pravik.elements)
        if (const moteur::Objet* o = element.objet(); o && o->genre == moteur::Genre::numero)
            plus = std::max(plus, o->numero);
    // Past the largest number there is none: that one is given again.
    return plus == std::numeric_limits<std::int64_t>::max() ? plus : plus + 1;
}

moteur::Objet ManiementNumero::nouvelObjet(QPointF point) const
{
    moteur::Objet o = ManiementCreation::nouvelObjet(point);
    o.epaisseur = 4;
    o.taillePolice = toile_.atelier().taillePolice();
    o.numero = numeroSuivant(toile_.pravik());
    return o;
}

void ManiementNumero::creer(const moteur::Objet& objet)
{
    toile_.edition().ajouterObjet(objet, QStringLiteral("Numéro"));
}

}  // namespace pravik
