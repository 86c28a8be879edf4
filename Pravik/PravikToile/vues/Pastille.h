#pragma once

#include "engine/couleurs/Teinte.h"
#include "SoclevaUI/theme/Motion.h"

#include <QAbstractButton>

namespace pravik {

// A colour swatch button, 20 × 20: a 12-point disc of its colour with a
// hairline rim; when it is the current colour, a 2-point ring of the same
// colour grows around it (from 0.7 of its size, fading in), with an ink edge
// inside when that colour is too close to the card's. The caller says
// which swatch is chosen; clicking only emits clicked().
class Pastille : public QAbstractButton {
    Q_OBJECT
public:
    Pastille(const moteur::Teinte& teinte, bool choisie, QWidget* parent = nullptr);

    const moteur::Teinte& teinte() const { return teinte_; }
    void setTeinte(const moteur::Teinte& teinte);
    bool choisie() const { return isChecked(); }
    void setChoisie(bool choisie);
    // Progress of the ring, 0 (hidden) → 1 (shown).
    double anneau() const;

    QSize sizeHint() const override { return {20, 20}; }

    // The contrast below which a colour does not stand out from the cards
    // that swatches sit on.
    static constexpr double contrasteMinimal = 3;
    // Whether a swatch (or a disc) of `couleur` needs an ink edge to be seen
    // on them.
    static bool bordNecessaire(const QColor& couleur);

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override {}

private:
    moteur::Teinte teinte_;
    socleva::Transition anneau_;
};

}  // namespace pravik
