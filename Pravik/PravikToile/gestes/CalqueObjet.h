#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/objets/Objet.h"
#include "engine/affichage/Couche.h"
#include "engine/rendu/Ressources.h"

namespace pravik {

// The display node of one vector object: its frame is the object's display
// rectangle and its contents the object rendered at the node's contents
// scale, so that moving or editing one object redraws only that object.
class CalqueObjet : public std::enable_shared_from_this<CalqueObjet> {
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
    // A layer that already shows its object as it stands, and only has a new
    // contents scale (a zoom), is rendered on a background thread instead:
    // its node shows the picture it has, stretched over its frame, until the
    // sharp one replaces it, from the main thread's queue. It is dropped if
    // the layer has been changed or rendered again meanwhile, so that a
    // late result never covers a newer one. The others are shown on return.
    static void redessinerEnsemble(const std::vector<CalqueObjet*>& calques);
    // Renders each of `calques` on a background thread, then shows them all
    // at once from the main thread's queue and calls `poses` there, whether
    // or not some results were dropped as stale (or memory ran short).
    static void rendreEnArrierePlan(const std::vector<CalqueObjet*>& calques, std::function<void()> poses);
    // The object rendered at contents scale `echelle` with `ressources`. It
    // reads nothing else, so that several layers may be rendered at once on
    // other threads while the main thread waits.
    QImage rendu(double echelle, const moteur::Ressources& ressources) const;

    // The frame of an object's node: its display rectangle, or a 1 by 1
    // rectangle at the same origin when that is empty.
    static moteur::Rectangle cadrePour(const moteur::Objet& objet);

private:
    // One rendering of a layer, with copies of all it reads, so that it may
    // run on any thread; `version` is the layer's when it was asked for.
    struct Commande;

    CalqueObjet(const moteur::Objet& objet, Fournisseur ressources);
    Commande commande();
    // Whether the contents show the object as it stands at another scale.
    bool seulementFlou() const;
    static void rendreTout(std::vector<Commande>& commandes);
    static void rendreEnArrierePlan(std::vector<Commande> commandes, std::function<void()> poses = {});
    // Shows a finished rendering, unless the layer changed since it was asked for.
    static void poser(Commande& commande);

    moteur::Objet objet_;
    Fournisseur ressources_;
    std::shared_ptr<moteur::Couche> couche_;
    // What the contents were rendered from: none until the first rendering.
    std::optional<moteur::Objet> objetRendu_;
    double echelleRendue_ = 0;
    // Moves on at every new object and every rendering asked for: a rendering
    // asked for at an older value is stale. Read by the background renderings
    // too, which skip the stale ones.
    std::shared_ptr<std::atomic<std::uint64_t>> version_ = std::make_shared<std::atomic<std::uint64_t>>(0);
};

}  // namespace pravik
