#pragma once

#include <QImage>
#include <QPainterPath>
#include <QString>
#include <optional>

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "engine/objets/Objet.h"
#include "engine/selection/Masque.h"

namespace pravik {

class VueToile;

// The pixel zone of a canvas, made by rectangle, lasso or magic wand and
// outlined by marching ants, and what the menus do to its pixels: copy, cut,
// erase, and lifting them into a floating image object. Each change of the
// drawing is one undo step of the canvas.
class ZoneToile final : public ContexteZone {
public:
    explicit ZoneToile(VueToile& vue);

    const std::optional<moteur::Masque>& masque() const override { return masque_; }
    void definirMasque(std::optional<moteur::Masque> masque) override;
    // Shows a path as marching ants; none hides them.
    void animerFourmis(const std::optional<QPainterPath>& chemin) override;
    // Widths and dashes of the ants for the zoom.
    void styleFourmis();
    // The zone becomes what it left out: everything when there is none,
    // nothing when it held everything.
    void inverserMasque();
    // Puts the zone's pixels on the clipboard; whether there was any.
    bool copierZone();
    void couperZone();
    // Clears the zone's pixels in every paint layer, as one step `nom`.
    void effacerZone(const QString& nom);
    std::optional<moteur::Objet> deplacerZone() override;

private:
    // Moves the dashes one step further at each step of the interface's
    // clock, for as long as `generation` is the path shown.
    void avancerFourmis(unsigned generation);
    std::optional<QImage> imageZone() const;

    VueToile& vue_;
    std::optional<moteur::Masque> masque_;
    int phaseFourmis_ = 0;  // in screen points
    unsigned generationFourmis_ = 0;
};

}  // namespace pravik
