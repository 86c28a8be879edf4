// The whole-drawing command: the one sequence by which crops, rotations,
// flips, adjustments and size changes of the whole drawing become one undo
// step holding a snapshot of the drawing from before.
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

void VueToile::commandeDessinEntier(const QString& nom, const std::function<void(moteur::Pravik&)>& operation)
{
    // Undo then takes back the operation alone.
    texte_.terminerEditionAPart();
    const moteur::EtatPravik avant = pravik_.etat();
    operation(pravik_);
    enregistrerTaille(avant, nom);
    adapterTaille();
}

}  // namespace pravik
