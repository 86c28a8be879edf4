#include "Pravik/PravikToile/gestes/CalqueObjet.h"

#include <cmath>

#include "engine/raster/Raster.h"
#include "engine/rendu/Bornes.h"
#include "engine/rendu/Rendu.h"
#include "engine/socle/Parallele.h"

namespace pravik {

using moteur::Rectangle;

std::shared_ptr<CalqueObjet> CalqueObjet::creer(const moteur::Objet& objet, Fournisseur ressources)
{
    return std::shared_ptr<CalqueObjet>(new CalqueObjet(objet, std::move(ressources)));
}

CalqueObjet::CalqueObjet(const moteur::Objet& objet, Fournisseur ressources)
    : objet_(objet), ressources_(std::move(ressources)), couche_(moteur::Couche::creer())
{
    couche_->setCadre(cadrePour(objet_));
}

Rectangle CalqueObjet::cadrePour(const moteur::Objet& objet)
{
    const Rectangle zone = moteur::Rendu::zone(objet);
    if (zone.estVide())
        return Rectangle(zone.estNul() ? 0 : zone.x, zone.estNul() ? 0 : zone.y, 1, 1);
    return zone;
}

void CalqueObjet::setObjet(const moteur::Objet& objet)
{
    objet_ = objet;
    couche_->setCadre(cadrePour(objet_));
}

void CalqueObjet::redessiner() { redessinerEnsemble({this}); }

void CalqueObjet::redessinerEnsemble(const std::vector<CalqueObjet*>& calques)
{
    std::vector<moteur::Ressources> ressources;
    ressources.reserve(calques.size());
    for (const CalqueObjet* calque : calques)
        ressources.push_back(calque->ressources_(calque->objet_));
    std::vector<QImage> images(calques.size());
    moteur::enParallele(int(calques.size()), [&](int debut, int fin) {
        for (auto i = std::size_t(debut); i < std::size_t(fin); ++i)
            images[i] = calques[i]->rendu(calques[i]->couche_->echelleContenu(), ressources[i]);
    }, 1);
    for (std::size_t i = 0; i < calques.size(); ++i)
        calques[i]->couche_->setContenu(std::move(images[i]));
}

QImage CalqueObjet::rendu(double echelle, const moteur::Ressources& ressources) const
{
    const Rectangle cadre = couche_->cadre();
    QImage image = moteur::contexteBitmap(std::int64_t(std::ceil(cadre.largeur * echelle)),
                                          std::int64_t(std::ceil(cadre.hauteur * echelle)));
    moteur::Peintre peintre(image);
    // The whole image covers the frame exactly, whatever the rounding.
    peintre.mettreAEchelle(image.width() / cadre.largeur, image.height() / cadre.hauteur);
    peintre.translater(-cadre.x, -cadre.y);
    moteur::Rendu::tracer(objet_, peintre, ressources);
    return image;
}

}  // namespace pravik
