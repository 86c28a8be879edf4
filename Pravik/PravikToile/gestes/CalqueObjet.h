#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/objets/Objet.h"
#include "engine/affichage/Couche.h"
#include "engine/rendu/Ressources.h"

namespace pravik {

// The display node of one vector object: its frame is the object's display
// rectangle and its contents the object rendered at the node's contents
// scale, so that moving or editing one object redraws only that object.
class CalqueObjet {
public:
    // Gives the render resources of the object each time it is drawn.
    using Fournisseur = std::function<moteur::Ressources(const moteur::Objet&)>;

    // Sets the object and the frame; neither the contents scale nor the
    // drawing: the caller does both.
    static std::shared_ptr<CalqueObjet> creer(const moteur::Objet& objet, Fournisseur ressources);

    const moteur::Objet& objet() const { return objet_; }
    // Takes a new value of the object and its frame (not redrawn).
    void setObjet(const moteur::Objet& objet);
    const std::shared_ptr<moteur::Couche>& couche() const { return couche_; }

    // Renders the object anew at the node's contents scale.
    void redessiner();
    // Renders each of `calques` anew, side by side on the cores: opening a
    // drawing or changing what blur boxes show redraws tens of objects at
    // once. Their resources are asked for on the calling thread first.
    static void redessinerEnsemble(const std::vector<CalqueObjet*>& calques);
    // The object rendered at contents scale `echelle` with `ressources`. It
    // reads nothing else, so that several layers may be rendered at once on
    // other threads while the main thread waits.
    QImage rendu(double echelle, const moteur::Ressources& ressources) const;

    // The frame of an object's node: its display rectangle, or a 1 by 1
    // rectangle at the same origin when that is empty.
    static moteur::Rectangle cadrePour(const moteur::Objet& objet);

private:
    CalqueObjet(const moteur::Objet& objet, Fournisseur ressources);

    moteur::Objet objet_;
    Fournisseur ressources_;
    std::shared_ptr<moteur::Couche> couche_;
};

}  // namespace pravik
