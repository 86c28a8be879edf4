// Pixel zones: made by rectangle, lasso or magic wand, outlined by marching
// ants, and the operations on the zone's pixels: copy, cut, erase, lifting
// into a floating image object, and the removal of a photo's background.
#include <cmath>

#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

using moteur::Masque;
using moteur::Rectangle;

namespace {

// The dashes move by one 8-point period every half second.
constexpr int pasFourmis = 8;
// Integer division: 500 / 8 gives 62 ms a step, so eight steps make a period of 496 ms.
constexpr int intervalleFourmisMs = 500 / pasFourmis;

// The smallest rectangle with whole-pixel edges that holds `r`.
Rectangle integral(const Rectangle& r)
{
    // The far edge is rounded, not the width: x = 2.7 with width 4.5 ends at 7.2, giving x0 = 2
    // and width 6. Rounding the width up alone would give 5 and stop at 7, short of the zone.
    const double x0 = std::floor(r.x), y0 = std::floor(r.y);
    return Rectangle(x0, y0, std::ceil(r.x + r.largeur) - x0, std::ceil(r.y + r.hauteur) - y0);
}

}  // namespace

void VueToile::definirMasque(std::optional<Masque> masque)
{
    masque_ = std::move(masque);
    if (atelier_.zoneChoisie() != masque_.has_value())
        atelier_.setZoneChoisie(masque_.has_value());
    // The border is read from the member, since the parameter has been moved from. No zone gives
    // no path, which hides the ants.
    animerFourmis(masque_ ? std::optional(masque_->bord()) : std::nullopt);
}

void VueToile::animerFourmis(const std::optional<QPainterPath>& chemin)
{
    {
        moteur::Lot lot;
        for (const auto& fourmis : {fourmisBlanches_, fourmisNoires_}) {
            auto forme = *fourmis->forme();
            // Both outlines get the same path; an empty one stands for no ants.
            forme.chemin = chemin.value_or(QPainterPath());
            fourmis->setForme(forme);
        }
    }
    styleFourmis();
    phaseFourmis_ = 0;
    // The timer runs only while there is a path to animate.
    if (chemin)
        minuteurFourmis_.start(intervalleFourmisMs);
    else
        minuteurFourmis_.stop();
}

void VueToile::styleFourmis()
{
    moteur::Lot lot;
    for (const auto& fourmis : {fourmisBlanches_, fourmisNoires_}) {
        auto forme = *fourmis->forme();
        forme.trait->largeur = unite();
        // Only the black ants receive dashes and a phase here. Lengths are multiplied by the unit
        // so that they keep their size on screen at any zoom.
        if (fourmis == fourmisNoires_) {
            forme.trait->tirets = {4 * unite(), 4 * unite()};
            forme.trait->phaseTirets = phaseFourmis_ * unite();
        }
        fourmis->setForme(forme);
    }
}

void VueToile::avancerFourmis()
{
    // The dash pattern is 4 + 4 = 8 points long, so going from 7 back to 0 lands on the same
    // drawing and the march shows no jump.
    phaseFourmis_ = (phaseFourmis_ + 1) % pasFourmis;
    styleFourmis();
}

void VueToile::inverserMasque()
{
    // The inverse may itself be empty, which then removes the zone.
    definirMasque(masque_ ? masque_->inverse() : Masque::tout(pravik_.taille()));
}

std::optional<QImage> VueToile::imageZone() const
{
    if (!masque_)
        return std::nullopt;
    return pravik_.image(*masque_);
}

bool VueToile::copierZone()
{
    const auto image = imageZone();
    if (!image)
        return false;
    copierImage(*image);
    return true;
}

void VueToile::couperZone()
{
    // Nothing is erased unless the copy took place. The copy records no undo step, so the whole
    // cut is undone as the single step named here.
    if (copierZone())
        effacerZone(QStringLiteral("Couper"));
}

void VueToile::effacerZone(const QString& nom)
{
    if (!masque_)
        return;
    // The list is copied before the erasure, and the erasure returns the retouches; undo needs
    // both. The zone itself stays chosen afterwards.
    auto avant = pravik_.elements;
    auto retouches = pravik_.effacer(*masque_);
    enregistrerAnnulation(nom, std::move(avant), std::move(retouches));
    rafraichirEffets();
    appelerSurModification();
}

std::optional<moteur::Objet> VueToile::deplacerZone()
{
    // The pixels are read before they are erased below; the other way round, the floating object
    // would receive an already cleared zone.
    const auto image = imageZone();
    if (!image)
        return std::nullopt;
    auto avant = pravik_.elements;
    auto retouches = pravik_.effacer(*masque_);
    const QUuid cle = QUuid::createUuid();
    pravik_.images.insert(cle, *image);
    // The zone's rectangle has to be read before the mask is dropped further down.
    const Rectangle r = integral(masque_->zone);
    auto objet = moteur::Objet::creer(moteur::Genre::image, {r.x, r.y}, {r.x + r.largeur, r.y + r.hauteur},
                                      moteur::Teinte::noir(), 4, 24);
    objet.image = cle;
    // Added at the end of the list, where the hit test looks first. As the copy in `avant`
    // predates both the erasure and this object, one undo takes back the two together.
    pravik_.elements.emplace_back(objet);
    enregistrerAnnulation(QStringLiteral("Déplacer la zone"), std::move(avant), std::move(retouches));
    definirMasque(std::nullopt);
    synchroniserCalques();
    rafraichirEffets();
    // The selection is looked up in the drawing by identifier, so the object must already be among
    // the elements.
    idsSelection_ = {objet.id};
    mettreAJourSelection();
    appelerSurModification();
    return objet;
}

bool VueToile::supprimerArrierePlan()
{
    return supprimerArrierePlan(segmenteur_ ? pravik_.detourer(*segmenteur_) : pravik_.detourer());
}

bool VueToile::supprimerArrierePlan(const std::optional<Masque>& sujet)
{
    if (!sujet)
        return false;
    // A subject that fills everything leaves no background: the answer is false, and the drawing
    // is still untouched.
    const auto fond = sujet->inverse();
    if (!fond)
        return false;
    terminerEditionAPart();
    // The layers change in place: undo needs their former tiles, which the
    // element list does not hold.
    const moteur::Fond ancien = std::exchange(pravik_.fond, moteur::Fond::transparent);
    enregistrerArrierePlan(ancien, pravik_.effacer(*fond));
    adapterTaille();
    return true;
}

void VueToile::enregistrerArrierePlan(moteur::Fond fond, Retouches retouches)
{
    derniereModif_.reset();
    if (!annulations_)
        return;
    // The step carries its own background and tiles. Running it calls remettreArrierePlan, which
    // records the opposite step, so undo and redo share this one path.
    annulations_->enregistrer(
        this, [this, fond, retouches = std::move(retouches)] { remettreArrierePlan(fond, retouches); });
    annulations_->setNomAction(QStringLiteral("Supprimer l'arrière-plan"));
}

void VueToile::remettreArrierePlan(moteur::Fond fond, const Retouches& retouches)
{
    // Each exchange puts a former state in place and hands back the one it replaces. Undoing a
    // removal thus restores the old background and records the transparent one.
    enregistrerArrierePlan(std::exchange(pravik_.fond, fond), restaurerRetouches(retouches));
    adapterTaille();
}

}  // namespace pravik
