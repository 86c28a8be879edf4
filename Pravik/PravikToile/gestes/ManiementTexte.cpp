/*
 * Fills a new object with the text settings and hands it to the text editor rather than adding it
 * to the drawing here. The settings are copied at the press, before the typing starts.
 */
#include "Pravik/PravikToile/gestes/ManiementTexte.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/outils/Atelier.h"

namespace pravik {

QCursor ManiementTexte::curseur(double, double, double) const { return QCursor(Qt::IBeamCursor); }

moteur::Objet ManiementTexte::nouvelObjet(QPointF point) const
{
    const Atelier& atelier = toile_.atelier();
    moteur::Objet o = ManiementCreation::nouvelObjet(point);
    o.taillePolice = atelier.taillePolice();
    o.plein = atelier.bulle();  // the speech bubble
    o.police = atelier.police();
    o.gras = atelier.gras();
    o.italique = atelier.italique();
    o.contour = atelier.contourTexte();
    return o;
}

// The true marks a new text; ManiementObjets passes false when it reopens an existing one.
void ManiementTexte::creer(const moteur::Objet& objet) { toile_.texte().editerTexte(objet, true); }

}  // namespace pravik
