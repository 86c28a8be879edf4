/*
 * Turns a press into a pixel zone grown from the pressed point within the workshop's tolerance,
 * then hands it to the canvas.
 */
#include "Pravik/PravikToile/gestes/ManiementBaguette.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/remplissage/Remplissage.h"

namespace pravik {

void ManiementBaguette::commencer(const Pointeur& pointeur)
{
    const int tolerance = int(toile_.atelier().tolerance());
    auto masque = moteur::Remplissage::masque(toile_.pravik().imageSousMasques(), pointeur.point, tolerance);
    // Without a region, the current zone stays as it was.
    if (!masque)
        return;
    // With Shift but no zone yet, the region becomes the zone by itself.
    if (pointeur.maj() && toile_.zone().masque())
        masque = toile_.zone().masque()->plus(*masque);
    toile_.zone().definirMasque(std::move(masque));
}

}  // namespace pravik
