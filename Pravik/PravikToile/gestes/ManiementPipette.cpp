/*
 * Passes the visible colour under the press to choisirCouleur, which also offers it to the
 * selection; where no colour is found, nothing changes.
 */
#include "Pravik/PravikToile/gestes/ManiementPipette.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"

namespace pravik {

void ManiementPipette::presser(const Pointeur& pointeur)
{
    if (const auto couleur = toile_.pravik().couleurVisible(pointeur.point))
        toile_.atelier().choisirCouleur(*couleur);
}

}  // namespace pravik
