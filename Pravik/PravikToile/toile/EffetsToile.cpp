#include "Pravik/PravikToile/toile/EffetsToile.h"

#include <QPointer>

#include "Pravik/PravikToile/toile/VueToile.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/socle/Parallele.h"

namespace pravik {

EffetsToile::EffetsToile(VueToile& vue) : vue_(vue) {}

moteur::Ressources EffetsToile::calculerRessources(const moteur::Objet& objet)
{
    const moteur::Pravik& pravik = vue_.pravik();
    if (objet.genre == moteur::Genre::image)
        return {pravik.taille(), pravik.images, std::nullopt, std::nullopt};
    // Each box blurs or pixelates only what lies under it, so opening a large
    // drawing or moving one box never filters the whole picture.
    const auto trouvee = sources_.find(objet.id);
    if (trouvee != sources_.end() && trouvee->second.boite == objet.rect())
        return trouvee->second.ressources;
    if (objet.genre == moteur::Genre::flou || objet.genre == moteur::Genre::pixels) {
        const auto demande = demandes_.find(objet.id);
        if (demande == demandes_.end() || !(demande->second.boite == objet.rect()))
            demander(objet);
    }
    return {pravik.taille(), {}, std::nullopt, std::nullopt};
}

void EffetsToile::oublier()
{
    sources_.clear();
    demandes_.clear();
}

void EffetsToile::garder(const std::set<QUuid>& restants)
{
    std::erase_if(sources_, [&](const auto& paire) { return !restants.count(paire.first); });
    std::erase_if(demandes_, [&](const auto& paire) { return !restants.count(paire.first); });
}

void EffetsToile::demander(const moteur::Objet& boite)
{
    // A blur of a large box reads and filters millions of pixels: both run
    // on a worker thread from a copy of the drawing taken now, and the
    // answer comes back through the main queue. At the window's priority:
    // the box shows what it hides only once its source is made, and the
    // user waits for that (lower, a busy machine kept an opened drawing's
    // boxes unmade for seconds).
    auto jeton = std::make_shared<const int>(0);
    std::weak_ptr<const int> suivi = jeton;
    demandes_.insert_or_assign(boite.id, Demande{boite.rect(), std::move(jeton)});
    moteur::enArrierePlan(
        [soi = QPointer(this), id = boite.id, suivi, fabriquer = vue_.pravik().preparerRessourcesDe(boite)] {
            if (suivi.expired())
                return;
            moteur::filePrincipale().poster([soi, id, suivi, ressources = fabriquer()]() mutable {
                if (soi)
                    soi->recevoir(id, suivi, std::move(ressources));
            });
        },
        moteur::Attente::utilisateur);
}

void EffetsToile::recevoir(const QUuid& id, const std::weak_ptr<const int>& jeton, moteur::Ressources ressources)
{
    const auto demande = demandes_.find(id);
    if (demande == demandes_.end() || demande->second.jeton != jeton.lock())
        return;
    sources_.insert_or_assign(id, Source{demande->second.boite, std::move(ressources)});
    demandes_.erase(demande);
    const auto& calques = vue_.objets().calquesObjets();
    if (const auto calque = calques.find(id); calque != calques.end())
        calque->second->redessiner();
}

}  // namespace pravik
