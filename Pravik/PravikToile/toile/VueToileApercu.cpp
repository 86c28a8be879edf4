// The previews of the raster content, one picture shown in place of the paint
// layers and the placed images: an adjustment sheet's while the sheet is
// open, and a package's stored one while its files are being decoded.
#include <algorithm>

#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

using moteur::Couche;

void VueToile::definirApercu(std::optional<QImage> image)
{
    moteur::Lot lot;
    for (const auto& calque : pravik_.calques())
        calque->calque()->setCachee(image || !calque->visible());
    for (const auto& [id, calque] : calquesObjets_)
        if (calque->objet().genre == moteur::Genre::image)
            calque->couche()->setCachee(image.has_value() || texte_.idEnEdition() == id);
    if (!image) {
        calqueApercu_->retirerDuParent();
        return;
    }
    calqueApercu_->setCadre(moteur::Rectangle(0, 0, double(pravik_.largeur()), double(pravik_.hauteur())));
    calqueApercu_->setContenu(*image);
    if (apercuAffiche())
        return;
    std::vector<std::shared_ptr<Couche>> couches = contenu_->enfants();
    insererApercu(couches);
    while (!contenu_->enfants().empty())
        contenu_->enfants().back()->retirerDuParent();
    for (const auto& couche : couches)
        contenu_->ajouter(couche);
}

void VueToile::definirChargement(std::optional<QImage> apercu)
{
    const bool fini = !apercu;
    definirApercu(std::move(apercu));
    if (!fini)
        return;
    synchroniserCalques();
    rafraichirEffets();
    toutRepeindre();
    appelerSurModification();
}

void VueToile::insererApercu(std::vector<std::shared_ptr<Couche>>& couches) const
{
    std::erase(couches, calqueApercu_);
    const auto calques = pravik_.calques();
    const auto estPeinture = [&calques](const std::shared_ptr<Couche>& couche) {
        return std::any_of(calques.begin(), calques.end(), [&](const auto& c) { return c->calque() == couche; });
    };
    const auto dessus = std::find_if(couches.rbegin(), couches.rend(), estPeinture);
    couches.insert(dessus.base(), calqueApercu_);
}

}  // namespace pravik
