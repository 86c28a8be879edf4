/*
 * Sends each pointer event to the object move when one is under way, and otherwise to the tool's
 * own hooks.
 */
#include "Pravik/PravikToile/gestes/ManiementSaisie.h"

namespace pravik {

void ManiementSaisie::glisser(const Pointeur& pointeur)
{
    if (deplacement_.enCours())
        deplacement_.glisser(pointeur);
    else
        tracer(pointeur);
}

void ManiementSaisie::relacher()
{
    if (deplacement_.enCours())
        deplacement_.relacher();
    else
        valider();
}

// The move is tried first; abandonner runs only if there was none to cancel.
bool ManiementSaisie::annuler() { return deplacement_.annuler() || abandonner(); }

Geste ManiementSaisie::geste() const { return deplacement_.enCours() ? deplacement_.geste() : gesteEnCours(); }

}  // namespace pravik
