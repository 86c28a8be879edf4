/*
 * On a press, takes the visible colour under the pointer as the current one; without any, nothing
 * changes.
 */
#include "gestes/ManiementPipette.h"

#include "gestes/ContexteToile.h"
#include "modele/Pravik.h"
#include "outils/Atelier.h"

namespace pravik {

void ManiementPipette::presser(const Pointeur& pointeur)
{
    if (const auto couleur = toile_.pravik().couleurVisible(pointeur.point))
        toile_.atelier().choisirCouleur(*couleur);
}

}  // namespace pravik
