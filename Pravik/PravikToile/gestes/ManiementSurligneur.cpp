/*
 * Replaces the colour of the base object with yellow, whatever the settings hold.
 */
#include "Pravik/PravikToile/gestes/ManiementSurligneur.h"

namespace pravik {

moteur::Objet ManiementSurligneur::nouvelObjet(QPointF point) const
{
    moteur::Objet o = ManiementCreation::nouvelObjet(point);
    o.couleur = moteur::Teinte::jaune();
    return o;
}

}  // namespace pravik
