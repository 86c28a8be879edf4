// The annotation panel's backgrounds, each one whole-drawing step of the
// canvas: undoing it brings back the size, the layers and every annotation as
// they were, and registers the opposite step.
#include "PravikCapture/Annotation/FenetreAnnotation.h"

#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace capture {

void FenetreAnnotation::changerFond(const CouleurDeFond& fond)
{
    const bool agrandir = !aUnFond(*pravik_);
    // The text being typed is committed within the same step: one undo takes
    // back both the background and the text.
    const pravik::GroupeAnnulation action(annulationsPropres_);
    vue_->texte().terminerEdition();
    vue_->historique().commandeDessinEntier(
        agrandir ? QStringLiteral("Sur un fond") : QStringLiteral("Changer le fond"),
        [&](moteur::Pravik& p) { poserSurFond(p, agrandir, fond.couleur, fond.nom); });
    apresFond(agrandir);
}

void FenetreAnnotation::sansFond()
{
    if (!aUnFond(*pravik_))
        return;
    const pravik::GroupeAnnulation action(annulationsPropres_);
    vue_->texte().terminerEdition();
    vue_->historique().commandeDessinEntier(QStringLiteral("Sans fond"), retirerFond);
    apresFond(true);
}

void FenetreAnnotation::apresFond(bool ajusterZoom)
{
    atelier_->setVersion(atelier_->version() + 1);
    if (ajusterZoom)
        defilement_->ajusterALaFenetre(true);
}

}  // namespace capture
