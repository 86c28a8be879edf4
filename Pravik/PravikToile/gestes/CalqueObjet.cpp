/*
 * Draws a vector object into an image and shows it in a layer, at once or from a background task.
 * A drawing starts as an order that copies all it needs, is rendered without touching the layer,
 * and is then placed if it is still current. A version counter shared between the layer and its
 * orders decides that: each new order or change of object makes the earlier ones stale.
 */
#include "Pravik/PravikToile/gestes/CalqueObjet.h"

#include <cmath>
#include <new>

#include "engine/raster/Raster.h"
#include "engine/rendu/Bornes.h"
#include "engine/rendu/Rendu.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/socle/Parallele.h"

namespace pravik {

using moteur::Rectangle;

namespace {

QImage rendre(const moteur::Objet& objet, const Rectangle& cadre, double echelle, const moteur::Ressources& ressources)
{
    // A frame 10.3 wide at scale 2 needs 20.6 pixels and gets 21; the painter then scales by 21 /
    // 10.3 instead of 2.
    QImage image = moteur::contexteBitmap(std::int64_t(std::ceil(cadre.largeur * echelle)),
                                          std::int64_t(std::ceil(cadre.hauteur * echelle)));
    moteur::Peintre peintre(image);
    // The whole image covers the frame exactly, whatever the rounding.
    peintre.mettreAEchelle(image.width() / cadre.largeur, image.height() / cadre.hauteur);
    peintre.translater(-cadre.x, -cadre.y);
    moteur::Rendu::tracer(objet, peintre, ressources);
    return image;
}

}  // namespace

// Holds copies and a weak pointer, so a background render neither reads the live object nor keeps
// a discarded layer alive.
struct CalqueObjet::Commande {
    std::weak_ptr<CalqueObjet> calque;
    std::shared_ptr<const std::atomic<std::uint64_t>> versionCourante;
    std::uint64_t version;
    moteur::Objet objet;
    Rectangle cadre;
    double echelle;
    moteur::Ressources ressources;
    QImage image{};

    bool perimee() const { return versionCourante->load() != version; }
};

std::shared_ptr<CalqueObjet> CalqueObjet::creer(const moteur::Objet& objet, Fournisseur ressources)
{
    return std::shared_ptr<CalqueObjet>(new CalqueObjet(objet, std::move(ressources)));
}

CalqueObjet::CalqueObjet(const moteur::Objet& objet, Fournisseur ressources)
    : objet_(objet), ressources_(std::move(ressources)), couche_(moteur::Couche::creer())
{
    couche_->setCadre(cadrePour(objet_));
}

// An empty zone becomes a 1 × 1 frame, which spares rendre() a division by zero; a null zone also
// has its origin put at 0, 0.
Rectangle CalqueObjet::cadrePour(const moteur::Objet& objet)
{
    const Rectangle zone = moteur::Rendu::zone(objet);
    if (zone.estVide())
        return Rectangle(zone.estNul() ? 0 : zone.x, zone.estNul() ? 0 : zone.y, 1, 1);
    return zone;
}

// Changes the frame and makes pending orders stale, but draws nothing: a redraw must be asked for
// afterwards.
void CalqueObjet::setObjet(const moteur::Objet& objet)
{
    objet_ = objet;
    ++*version_;
    couche_->setCadre(cadrePour(objet_));
}

void CalqueObjet::redessiner() { redessinerEnsemble({this}); }

CalqueObjet::Commande CalqueObjet::commande()
{
    // Braces evaluate from left to right, and the increment gives this order its number while
    // outdating earlier ones. The resources are fetched here, on the calling thread, not during
    // the render.
    return Commande{weak_from_this(), version_, ++*version_, objet_, couche_->cadre(), couche_->echelleContenu(),
                    ressources_(objet_)};
}

// True when the picture shows the right object at another scale, so it can stay until a sharper
// one is ready. Before the first render objetRendu_ is empty and the answer is false.
bool CalqueObjet::seulementFlou() const
{
    return objetRendu_ && *objetRendu_ == objet_ && echelleRendue_ != couche_->echelleContenu();
}

// Layers with a wrong or missing picture are rendered before this returns; those that are merely
// blurred go to the background.
void CalqueObjet::redessinerEnsemble(const std::vector<CalqueObjet*>& calques)
{
    std::vector<Commande> maintenant, plusTard;
    maintenant.reserve(calques.size());
    for (CalqueObjet* calque : calques)
        (calque->seulementFlou() ? plusTard : maintenant).push_back(calque->commande());
    rendreTout(maintenant);
    for (Commande& commande : maintenant)
        poser(commande);
    if (!plusTard.empty())
        rendreEnArrierePlan(std::move(plusTard));
}

void CalqueObjet::rendreTout(std::vector<Commande>& commandes)
{
    moteur::enParallele(int(commandes.size()), [&](int debut, int fin) {
        for (auto i = std::size_t(debut); i < std::size_t(fin); ++i) {
            Commande& c = commandes[i];
            // Skips work already outdated. poser() tests again, as the version can change during
            // the render.
            if (!c.perimee())
                c.image = rendre(c.objet, c.cadre, c.echelle, c.ressources);
        }
    }, 1);
}

void CalqueObjet::rendreEnArrierePlan(const std::vector<CalqueObjet*>& calques, std::function<void()> poses)
{
    std::vector<Commande> commandes;
    commandes.reserve(calques.size());
    for (CalqueObjet* calque : calques)
        commandes.push_back(calque->commande());
    rendreEnArrierePlan(std::move(commandes), std::move(poses));
}

void CalqueObjet::rendreEnArrierePlan(std::vector<Commande> commandes, std::function<void()> poses)
{
    // Off the main thread, so that the view stays usable, blurred a moment;
    // at the window's priority, since the user waits for it to sharpen (lower,
    // a busy machine kept the view blurred for seconds).
    auto partagees = std::make_shared<std::vector<Commande>>(std::move(commandes));
    moteur::enArrierePlan([partagees, poses = std::move(poses)] {
        bool rendues = true;
        try {
            rendreTout(*partagees);
        } catch (const std::bad_alloc&) {
            rendues = false;  // memory short: the layers keep the pictures they have
        }
        moteur::filePrincipale().poster([partagees, rendues, poses] {
            if (rendues) {
                moteur::Lot lot;
                for (Commande& commande : *partagees)
                    poser(commande);
            }
            // The callback runs even if memory ran short or all the orders were stale, so it
            // signals the end of the task, not a new picture.
            if (poses)
                poses();
        });
    }, moteur::Attente::utilisateur);
}

// If order 3 is still rendering when setObjet() raises the version to 4, its image is dropped
// here. The scale is compared too, because it can change without a new version.
void CalqueObjet::poser(Commande& commande)
{
    const auto calque = commande.calque.lock();
    if (!calque || commande.perimee() || calque->couche_->echelleContenu() != commande.echelle)
        return;
    calque->objetRendu_ = std::move(commande.objet);
    calque->echelleRendue_ = commande.echelle;
    calque->couche_->setContenu(std::move(commande.image));
}

// Renders at the given scale without changing the layer's picture or version.
QImage CalqueObjet::rendu(double echelle, const moteur::Ressources& ressources) const
{
    return rendre(objet_, couche_->cadre(), echelle, ressources);
}

}  // namespace pravik
