/*
 * Keeps the chosen pixel zone and applies the menu operations to it. The mask changes only through
 * definirMasque, which also informs the tool settings and redraws the ants. These march by a chain
 * of clock steps, each planning the next, and a generation number ends the chain of a path no
 * longer shown. Operations on the pixels read the mask, change the drawing, then record the former
 * state with the canvas's history before announcing the change.
 */
#include "Pravik/PravikToile/toile/ZoneToile.h"

#include <cmath>

#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/ImagesToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "SoclevaUI/temps/Clock.h"

namespace pravik {

using moteur::Masque;
using moteur::Rectangle;

namespace {

// The dashes move by one 8-point period every half second.
constexpr int pasFourmis = 8;
// In seconds: 0.5 / 8 = 0.0625 a step.
constexpr double dureePasFourmis = 0.5 / pasFourmis;

// The smallest rectangle with whole-pixel edges that holds `r`.
Rectangle integral(const Rectangle& r)
{
    // Rounds the two edges outwards: y = 1.5 with height 2 covers 1.5 to 3.5, hence y0 = 1 and
    // height 3, one more than the height alone suggests.
    const double x0 = std::floor(r.x), y0 = std::floor(r.y);
    return Rectangle(x0, y0, std::ceil(r.x + r.largeur) - x0, std::ceil(r.y + r.hauteur) - y0);
}

}  // namespace

ZoneToile::ZoneToile(VueToile& vue) : vue_(vue) {}

void ZoneToile::definirMasque(std::optional<Masque> masque)
{
    masque_ = std::move(masque);
    Atelier& atelier = vue_.atelier();
    // The settings are told only when a zone appears or disappears, not when one zone replaces
    // another.
    if (atelier.zoneChoisie() != masque_.has_value())
        atelier.setZoneChoisie(masque_.has_value());
    animerFourmis(masque_ ? std::optional(masque_->bord()) : std::nullopt);
}

void ZoneToile::animerFourmis(const std::optional<QPainterPath>& chemin)
{
    {
        moteur::Lot lot;
        for (const auto& fourmis : {vue_.objets().fourmisBlanches(), vue_.objets().fourmisNoires()}) {
            auto forme = *fourmis->forme();
            forme.chemin = chemin.value_or(QPainterPath());
            fourmis->setForme(forme);
        }
    }
    styleFourmis();
    phaseFourmis_ = 0;
    ++generationFourmis_;  // the steps planned for the former path lapse
    // Without a path no new chain starts, and the former one stops by itself at its next step, so
    // hiding the ants needs no timer to cancel.
    if (chemin)
        avancerFourmis(generationFourmis_);
}

void ZoneToile::styleFourmis()
{
    const double u = vue_.unite();
    moteur::Lot lot;
    for (const auto& fourmis : {vue_.objets().fourmisBlanches(), vue_.objets().fourmisNoires()}) {
        auto forme = *fourmis->forme();
        forme.trait->largeur = u;
        if (fourmis == vue_.objets().fourmisNoires()) {
            forme.trait->tirets = {4 * u, 4 * u};
            // The phase is kept in screen points and converted here, so a change of zoom only
            // needs this method called again.
            forme.trait->phaseTirets = phaseFourmis_ * u;
        }
        fourmis->setForme(forme);
    }
}

void ZoneToile::avancerFourmis(unsigned generation)
{
    socleva::Clock::current().after(dureePasFourmis, &vue_, [this, generation] {
        // Tested before anything moves: if a path replaces another while a step is pending, the
        // old chain, say number 3 when the current one is 4, ends here. Otherwise two chains would
        // advance the same phase and double the speed.
        if (generation != generationFourmis_)
            return;
        phaseFourmis_ = (phaseFourmis_ + 1) % pasFourmis;
        styleFourmis();
        avancerFourmis(generation);
    });
}

void ZoneToile::inverserMasque()
{
    // With no zone, the inverse is the whole drawing.
    definirMasque(masque_ ? masque_->inverse() : Masque::tout(vue_.pravik().taille()));
}

std::optional<QImage> ZoneToile::imageZone() const
{
    if (!masque_)
        return std::nullopt;
    return vue_.pravik().image(*masque_);
}

bool ZoneToile::copierZone()
{
    const auto image = imageZone();
    // Without a zone the clipboard keeps what it held.
    if (!image)
        return false;
    ImagesToile::copierImage(*image);
    return true;
}

void ZoneToile::couperZone()
{
    // Erases only what has been copied, under the name of the cut.
    if (copierZone())
        effacerZone(QStringLiteral("Couper"));
}

void ZoneToile::effacerZone(const QString& nom)
{
    if (!masque_)
        return;
    moteur::Pravik& pravik = vue_.pravik();
    // Taken before the erasure, so that undo finds the elements as they were.
    auto avant = pravik.elements;
    auto retouches = pravik.effacer(*masque_);
    vue_.historique().enregistrerAnnulation(nom, std::move(avant), std::move(retouches));
    vue_.objets().rafraichirEffets();
    vue_.historique().appelerSurModification();
}

std::optional<moteur::Objet> ZoneToile::deplacerZone()
{
    // Must precede the erasure, which would leave nothing to lift.
    const auto image = imageZone();
    if (!image)
        return std::nullopt;
    moteur::Pravik& pravik = vue_.pravik();
    auto avant = pravik.elements;
    auto retouches = pravik.effacer(*masque_);
    const QUuid cle = QUuid::createUuid();
    // The object refers to its picture by this key alone, so the picture goes into the drawing's
    // store under it.
    pravik.images.insert(cle, *image);
    const Rectangle r = integral(masque_->zone);
    auto objet = moteur::Objet::creer(moteur::Genre::image, {r.x, r.y}, {r.x + r.largeur, r.y + r.hauteur},
                                      moteur::Teinte::noir(), 4, 24);
    objet.image = cle;
    pravik.elements.emplace_back(objet);
    // Recorded once the zone is erased and the object added, so that both form a single step.
    vue_.historique().enregistrerAnnulation(QStringLiteral("Déplacer la zone"), std::move(avant),
                                            std::move(retouches));
    definirMasque(std::nullopt);
    vue_.objets().synchroniserCalques();
    vue_.objets().rafraichirEffets();
    // Chosen only after the object has joined the elements and the layers have been synchronised.
    vue_.edition().definirIdsSelection({objet.id});
    vue_.edition().mettreAJourSelection();
    vue_.historique().appelerSurModification();
    return objet;
}

}  // namespace pravik
