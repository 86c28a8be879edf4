#pragma once

#include <QObject>
#include <QUuid>
#include <map>
#include <memory>
#include <set>

#include "engine/objets/Objet.h"
#include "engine/rendu/Ressources.h"

namespace pravik {

class VueToile;

// What an object needs to be drawn: the bitmaps for an image object, the
// source made under a blur or pixelate box (kept until the box moves or the
// pixels change). A box's source is made on a worker thread, from what lies
// under it when asked: until it is ready the box shows as not prepared, then
// it is drawn again with it.
class EffetsToile final : public QObject {
public:
    explicit EffetsToile(VueToile& vue);

    moteur::Ressources calculerRessources(const moteur::Objet& objet);
    // Whether every blur and pixelate box has the source made for it as it stands.
    bool prets() const { return demandes_.empty(); }
    // The pixels changed: every source is made again when next asked.
    void oublier();
    // Drops what was made for objects no longer among `restants`.
    void garder(const std::set<QUuid>& restants);

private:
    void demander(const moteur::Objet& boite);
    void recevoir(const QUuid& id, const std::weak_ptr<const int>& jeton, moteur::Ressources ressources);

    struct Source {
        moteur::Rectangle boite;
        moteur::Ressources ressources;
    };
    // The sources being made, by box: the box's rectangle then, and the
    // request's token, which the worker holds weakly. A request replaced (the
    // box moved, the pixels under it changed) or dropped (the box went) is
    // not started, and its answer not taken.
    struct Demande {
        moteur::Rectangle boite;
        std::shared_ptr<const int> jeton;
    };

    VueToile& vue_;
    std::map<QUuid, Source> sources_;
    std::map<QUuid, Demande> demandes_;
};

}  // namespace pravik
