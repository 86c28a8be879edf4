#include "Pravik/gestes/ManiementPipette.h"

#include "Pravik/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"
#include "Pravik/outils/Atelier.h"

namespace pravik {

void ManiementPipette::presser(const Pointeur& pointeur)
{
    if (const auto couleur = toile_.pravik().couleurVisible(pointeur.point))
        toile_.atelier().choisirCouleur(*couleur);
}

}  // namespace pravik
