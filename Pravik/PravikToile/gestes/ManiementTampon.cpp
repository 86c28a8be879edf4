/*
 * Makes an object from the chosen symbol, shifts it so that its box is centred on the press, and
 * adds it at once as one step.
 */
#include "Pravik/PravikToile/gestes/ManiementTampon.h"

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/rendu/Bornes.h"

namespace pravik {

moteur::Objet ManiementTampon::nouvelObjet(QPointF point) const
{
    const Atelier& atelier = toile_.atelier();
    moteur::Objet o = ManiementCreation::nouvelObjet(point);
    o.epaisseur = 4;
    o.taillePolice = 2 * atelier.taillePolice();
    o.texte = atelier.tampon();
    const moteur::Rectangle r = moteur::Rendu::zoneBrute(o);  // centred on the click
    // The box depends on the text and size, so they must be set before it is measured. A 40 × 60
    // box shifts by (-20, 30).
    o.deplacer(-r.largeur / 2, r.hauteur / 2);
    return o;
}

void ManiementTampon::creer(const moteur::Objet& objet)
{
    toile_.edition().ajouterObjet(objet, QStringLiteral("Tampon"));
}

}  // namespace pravik
