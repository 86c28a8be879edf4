/*
 * Works out the filled region on a flattened image of the drawing, then lays the resulting piece
 * on a single paint layer and records the former pixels and element list as one step.
 */
#include "Pravik/PravikToile/gestes/ManiementPot.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/remplissage/Remplissage.h"

namespace pravik {

void ManiementPot::presser(const Pointeur& pointeur)
{
    // The region follows what the user sees, objects included; the new
    // pixels go into one paint layer.
    moteur::Pravik& pravik = toile_.pravik();
    const QImage base = pravik.aplatir();
    const int tolerance = int(toile_.atelier().tolerance());
    const auto piece = moteur::Remplissage::remplir(base, pointeur.point, toile_.atelier().couleur(), tolerance);
    // Leaving here, before a layer is asked for, keeps a fruitless press from adding one.
    if (!piece)
        return;
    // Copied before calqueAPeindre, which may add a layer to the list.
    auto avant = pravik.elements;
    const moteur::CalquePtr cible = toile_.affichage().calqueAPeindre();
    auto retouche = cible->poser(piece->image, piece->zone, moteur::ModeFusion::normal);
    toile_.historique().validerRetouche(QStringLiteral("Pot de peinture"), std::move(avant),
                                        {{cible, std::move(retouche)}});
}

}  // namespace pravik
