#pragma once

#include <QColor>
#include <QRegion>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/toile/CacheAffichage.h"
#include "Pravik/PravikToile/toile/GrilleSale.h"
#include "engine/calques/CalquePeinture.h"

class QPainter;

namespace pravik {

class VueToile;

// What the canvas widget shows of its display tree: the sheet and the
// elements are rendered under the canvas's placement into a cached display
// image, repainting only what the tree reports as changed, and the overlays
// are drawn over it at every paint. A brush stroke's changes are shown once
// per frame, and while the brush waits, what its next stroke copies is made
// ready.
class AffichageToile final : public ContextePeinture {
public:
    explicit AffichageToile(VueToile& vue);
    ~AffichageToile() override;

    // Paints `region` of the widget, from within its paint event.
    void peindre(const QRegion& region);
    void toutRepeindre();
    // The colour painted around the sheet (sRGB).
    void setFondAutour(const QColor& couleur);
    // Whether the screen shows the display as it stands: no change waits to
    // be painted, nor a box for its source.
    bool aJour() const;
    // The node `couche` moves alone: what lies under it is kept.
    void deplacerSeule(const std::shared_ptr<moteur::Couche>& couche);
    // The reaction to a change of tool: the brush's images are kept for the
    // brush alone.
    void outilChange();

    // The active layer when it exists, else the engine's layer to paint on.
    moteur::CalquePtr calqueAPeindre() override;
    void suivreTraits(const moteur::CalquePtr& calque) override;
    void montrerTraits() override;

private:
    // Areas of the tree changed, in the root's coordinates: in what the
    // display image holds, from `provenance`; none: in the overlays, drawn
    // over it.
    void signalerSale(const std::vector<moteur::Rectangle>& sales,
                      std::optional<CacheAffichage::Provenance> provenance);
    // How the display image is to be shown now.
    CacheAffichage::Placement placement() const;
    void dessinerSurcouches(QPainter& painter, const QRegion& region);
    // The layer the next brush stroke paints on; none when it will add one
    // on top.
    moteur::CalquePtr calqueVise() const;
    // While the brush is the tool and idle, renders what its next stroke
    // will copy, so that the first stroke costs what the next ones do.
    void preparerPinceau();
    bool pinceauAuRepos() const;

    VueToile& vue_;
    QColor fondAutour_;  // P3
    std::unique_ptr<CacheAffichage> cache_;
    QTimer minuteurPinceau_;  // the levels prepared once the event loop is idle
    GrilleSale aMontrer_;  // widget areas a brush stroke changed, shown at the next frame
    QTimer minuteurTrame_;
};

}  // namespace pravik
