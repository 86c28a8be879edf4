#pragma once

#include "SoclevaUI/buttons/ButtonStyle.h"

namespace pravik {

// The look of the home window's clickable cards (the sheet presets, the
// recent documents, the pasted image): a white card of radius 18, clickable
// over its whole rounded rectangle, that shrinks to 0.97 while pressed (not
// with reduce motion; the button animates it). Each kind of card draws its
// own content inside.
class CarteAppuyee : public socleva::ButtonStyle {
public:
    static constexpr double rayon = 18;

    void paint(QPainter& p, const QRectF& cadre, const socleva::ButtonLabel& label,
               const socleva::ButtonState& etat) const override;
    QPainterPath hitShape(const QRectF& cadre) const override;
    double pressedScale() const override { return 0.97; }
    bool fillsWidth() const override { return true; }

protected:
    virtual void peindreContenu(QPainter& p, const QRectF& cadre) const = 0;
};

}  // namespace pravik
