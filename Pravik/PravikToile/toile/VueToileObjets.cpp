// The element layers of the canvas: one node per element in element order,
// the render resources of effect and image objects, and the contents scale
// that keeps object layers sharp at any zoom.
#include <QPointer>
#include <QThreadPool>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <set>

#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/socle/Parallele.h"
#include "engine/rendu/Filtres.h"
#include "SoclevaUI/temps/Clock.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

using moteur::Couche;

std::shared_ptr<CalqueObjet> VueToile::nouveauCalqueObjet(const moteur::Objet& objet)
{
    // The provider holds the canvas weakly: a layer that outlives it draws
    // without rasters or images.
    QPointer<VueToile> soi(this);
    const moteur::Ressources vides{QSizeF(0, 0), {}, std::nullopt, std::nullopt};
    return CalqueObjet::creer(objet, [soi, vides](const moteur::Objet& o) {
        return soi ? soi->calculerRessources(o) : vides;
    });
}

void VueToile::synchroniserCalques()
{
    std::vector<std::shared_ptr<Couche>> couches;
    std::set<QUuid> vus;
    std::vector<CalqueObjet*> aRedessiner;
    moteur::Lot lot;
    for (const auto& element : pravik_.elements) {
        if (const auto calque = element.calque()) {
            couches.push_back(calque->calque());
            continue;
        }
        const moteur::Objet& objet = *element.objet();
        vus.insert(objet.id);
        auto& calque = calquesObjets_[objet.id];
        if (calque) {
            if (!(calque->objet() == objet)) {
                calque->setObjet(objet);
                aRedessiner.push_back(calque.get());
            }
        } else {
            calque = nouveauCalqueObjet(objet);
            // Drawn once, at the scale it is shown at.
            if (const auto s = echelleAChanger(*calque))
                calque->couche()->setEchelleContenu(*s);
            aRedessiner.push_back(calque.get());
        }
        calque->couche()->setCachee(texte_.idEnEdition() == objet.id
                                    || (apercuAffiche() && objet.genre == moteur::Genre::image));
        couches.push_back(calque->couche());
    }
    CalqueObjet::redessinerEnsemble(aRedessiner);
    std::erase_if(calquesObjets_, [&](const auto& paire) { return !vus.count(paire.first); });
    std::erase_if(sourcesEffets_, [&](const auto& paire) { return !vus.count(paire.first); });
    std::erase_if(demandesEffets_, [&](const auto& paire) { return !vus.count(paire.first); });
    if (apercuAffiche())
        insererApercu(couches);

    // Replacing a child re-shows it: those before the first change stay (a
    // layer added on top or removed from it re-shows nothing else).
    const auto& enfants = contenu_->enfants();
    const auto gardes =
        std::size_t(std::mismatch(enfants.begin(), enfants.end(), couches.begin(), couches.end()).first - enfants.begin());
    while (contenu_->enfants().size() > gardes)
        contenu_->enfants().back()->retirerDuParent();
    for (std::size_t i = gardes; i < couches.size(); ++i)
        contenu_->ajouter(couches[i]);

    if (const auto actif = atelier_.calqueActif()) {
        const auto calques = pravik_.calques();
        if (std::none_of(calques.begin(), calques.end(), [&](const auto& c) { return c->id() == *actif; }))
            atelier_.setCalqueActif(std::nullopt);
    }
    atelier_.setVersion(atelier_.version() + 1);
    idsSelection_.removeIf([this](const QUuid& id) { return !pravik_.objet(id); });
    mettreAJourSelection();
}

void VueToile::rafraichirEffets()
{
    sourcesEffets_.clear();
    demandesEffets_.clear();
    std::vector<CalqueObjet*> aRedessiner;
    for (auto& [id, calque] : calquesObjets_) {
        const moteur::Genre genre = calque->objet().genre;
        if (moteur::estMasque(genre) || genre == moteur::Genre::image)
            aRedessiner.push_back(calque.get());
    }
    moteur::Lot lot;
    CalqueObjet::redessinerEnsemble(aRedessiner);
}

moteur::Ressources VueToile::calculerRessources(const moteur::Objet& objet)
{
    if (objet.genre == moteur::Genre::image)
        return {pravik_.taille(), pravik_.images, std::nullopt, std::nullopt};
    // Each box blurs or pixelates only what lies under it, so opening a large
    // drawing or moving one box never filters the whole picture.
    const auto trouvee = sourcesEffets_.find(objet.id);
    if (trouvee != sourcesEffets_.end() && trouvee->second.boite == objet.rect())
        return trouvee->second.ressources;
    if (objet.genre == moteur::Genre::flou || objet.genre == moteur::Genre::pixels) {
        const auto demande = demandesEffets_.find(objet.id);
        if (demande == demandesEffets_.end() || !(demande->second.boite == objet.rect()))
            demanderEffet(objet);
    }
    return {pravik_.taille(), {}, std::nullopt, std::nullopt};
}

void VueToile::demanderEffet(const moteur::Objet& boite)
{
    // A blur of a large box reads and filters millions of pixels: both run
    // on a worker thread from a copy of the drawing taken now, and the
    // answer comes back through the main queue.
    auto jeton = std::make_shared<const int>(0);
    std::weak_ptr<const int> suivi = jeton;
    demandesEffets_.insert_or_assign(boite.id, DemandeEffet{boite.rect(), std::move(jeton)});
    moteur::enArrierePlan(
        [soi = QPointer(this), id = boite.id, suivi, fabriquer = pravik_.preparerRessourcesDe(boite)] {
            if (suivi.expired())
                return;
            moteur::filePrincipale().poster([soi, id, suivi, ressources = fabriquer()]() mutable {
                if (soi)
                    soi->recevoirEffet(id, suivi, std::move(ressources));
            });
        });
}

void VueToile::recevoirEffet(const QUuid& id, const std::weak_ptr<const int>& jeton, moteur::Ressources ressources)
{
    const auto demande = demandesEffets_.find(id);
    if (demande == demandesEffets_.end() || demande->second.jeton != jeton.lock())
        return;
    sourcesEffets_.insert_or_assign(id, SourceEffet{demande->second.boite, std::move(ressources)});
    demandesEffets_.erase(demande);
    if (const auto calque = calquesObjets_.find(id); calque != calquesObjets_.end())
        calque->second->redessiner();
}

double VueToile::echelleContenu(double zoom, std::optional<double> echelleFenetre, double cote)
{
    double s = echelleFenetre ? zoom * *echelleFenetre : std::max(2 * zoom, 1.0);
    if (!(s >= 1))  // also when not a number
        s = 1;
    s = std::min(s, 8.0);
    // The backing store stays within 8192 pixels on its longer side.
    s = std::min(s, cote <= 1 ? 8192 : 8192 / cote);
    return std::max(s, 0.25);
}

std::optional<double> VueToile::echelleAChanger(const CalqueObjet& calque) const
{
    const QWindow* fenetre = window()->windowHandle();
    const std::optional<double> echelleFenetre =
        fenetre ? std::optional<double>(fenetre->devicePixelRatio()) : std::nullopt;
    const auto cadre = calque.couche()->cadre();
    const double s = echelleContenu(zoom_, echelleFenetre, std::max(cadre.largeur, cadre.hauteur));
    if (std::abs(calque.couche()->echelleContenu() - s) <= 0.01)
        return std::nullopt;
    return s;
}

void VueToile::ajusterEchelle(CalqueObjet& calque)
{
    if (const auto s = echelleAChanger(calque)) {
        calque.couche()->setEchelleContenu(*s);
        calque.redessiner();
    }
}

void VueToile::programmerNettete()
{
    if (netteteProgrammee_)
        return;
    netteteProgrammee_ = true;
    socleva::Clock::current().after(0.25, this, [this] { ajusterNettete(); });
}

void VueToile::ajusterNettete()
{
    netteteProgrammee_ = false;
    // After a zoom every object is rendered again.
    std::vector<CalqueObjet*> aRefaire;
    moteur::Lot lot;
    for (auto& [id, calque] : calquesObjets_)
        if (const auto s = echelleAChanger(*calque)) {
            calque->couche()->setEchelleContenu(*s);
            aRefaire.push_back(calque.get());
        }
    CalqueObjet::redessinerEnsemble(aRefaire);
}

}  // namespace pravik
