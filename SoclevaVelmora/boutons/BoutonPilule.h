#pragma once

#include "SoclevaUI/buttons/ButtonStyle.h"

namespace socleva {

// The pill of the sky-styled screens: fixed height, Inter 15/500 label with 20
// points each side; filled dark (call to action) or white with a faint
// outline. Half opacity when disabled; 0.96 while pressed.
class BoutonPilule final : public socleva::ButtonStyle {
public:
    explicit BoutonPilule(bool plein = true, double hauteur = 44) : plein_(plein), hauteur_(hauteur) {}

    bool plein() const { return plein_; }
    double hauteur() const { return hauteur_; }

    QSizeF size(const socleva::ButtonLabel& label) const override;
    void paint(QPainter& p, const QRectF& cadre, const socleva::ButtonLabel& label,
               const socleva::ButtonState& etat) const override;
    double pressedScale() const override { return 0.96; }
    double disabledOpacity() const override { return 0.5; }

    socleva::Color texte(bool destructif) const;

    static socleva::StyleRef pilule();
    static socleva::StyleRef piluleBlanche();

private:
    bool plein_;
    double hauteur_;
};

}  // namespace socleva
