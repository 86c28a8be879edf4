/*
 * Chooses at the press between moving the pixels of the present zone and starting a new one.
 */
#include "Pravik/PravikToile/gestes/ManiementZone.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"

namespace pravik {

void ManiementZone::presser(const Pointeur& pointeur)
{
    const QPointF p = pointeur.point;
    if (const auto& masque = toile_.zone().masque(); masque && masque->contient(p)) {
        if (const auto objet = toile_.zone().deplacerZone()) {
            deplacement_.deplacer(*objet, p, toile_.pravik().elements, {{objet->id, *objet}});
            return;
        }
    }
    // Also reached when the press is inside the zone but deplacerZone gives no object.
    commencer(pointeur);
}

// Setting the current mask again replaces the outline animated during the drag.
void ManiementZone::remontrerZone() { toile_.zone().definirMasque(toile_.zone().masque()); }

}  // namespace pravik
