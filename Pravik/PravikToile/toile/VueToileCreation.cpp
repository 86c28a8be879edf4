// Objects written by the tools: a new object's live layer, drawn at the
// current zoom, and an object changed in place with its layer.
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

using moteur::Objet;
using moteur::Rectangle;

void VueToile::mettreAJourObjet(const Objet& objet)
{
    placerObjet(objet);
    mettreAJourSelection();
}

void VueToile::placerObjet(const Objet& objet)
{
    pravik_.remplacer(objet);
    placerCalque(objet);
}

void VueToile::deplacerSeul(const QUuid& id)
{
    if (const auto calque = calquesObjets_.find(id); calque != calquesObjets_.end())
        affichage_->deplacer(calque->second->couche());
}

std::shared_ptr<CalqueObjet> VueToile::calqueProvisoire(const Objet& objet)
{
    auto calque = nouveauCalqueObjet(objet);
    redessinerAEchelle(*calque);
    return calque;
}

void VueToile::placerCalque(const Objet& objet)
{
    const auto trouve = calquesObjets_.find(objet.id);
    if (trouve == calquesObjets_.end())
        return;
    CalqueObjet& calque = *trouve->second;
    const Rectangle avant = calque.couche()->cadre();
    calque.setObjet(objet);
    const Rectangle apres = calque.couche()->cadre();
    // A moved layer keeps its picture unless its size changed or it shows
    // what lies beneath it.
    if (moteur::estMasque(objet.genre) || apres.largeur != avant.largeur || apres.hauteur != avant.hauteur)
        redessinerAEchelle(calque);
}

void VueToile::redessinerAEchelle(CalqueObjet& calque)
{
    const double echelle = calque.couche()->echelleContenu();
    ajusterEchelle(calque);  // redraws when the scale changes
    if (calque.couche()->echelleContenu() == echelle)
        calque.redessiner();
}

}  // namespace pravik
