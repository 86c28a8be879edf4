#pragma once

#include "SoclevaUI/buttons/Styles.h"

#include <QFont>

namespace pravik {

// The bold and italic toggles of the text card: the tool toggle's capsule
// with one letter in its own font.
class StyleLettre final : public socleva::ButtonStyle {
public:
    explicit StyleLettre(QFont police) : police_(std::move(police)) {}

    QSizeF size(const socleva::ButtonLabel& label) const override { return bascule_.size(label); }
    void paint(QPainter& p, const QRectF& cadre, const socleva::ButtonLabel& label,
               const socleva::ButtonState& etat) const override;
    double pressedScale() const override { return bascule_.pressedScale(); }
    double disabledOpacity() const override { return bascule_.disabledOpacity(); }
    bool tracksHover() const override { return bascule_.tracksHover(); }
    double onScale() const override { return bascule_.onScale(); }

private:
    QFont police_;
    socleva::ToolToggleStyle bascule_;
};

// A bare text button (Inter 13) in the colour of its role: ink, or the
// danger colour for a destructive one.
class StyleTexteSeul final : public socleva::ButtonStyle {
public:
    QSizeF size(const socleva::ButtonLabel& label) const override;
    void paint(QPainter& p, const QRectF& cadre, const socleva::ButtonLabel& label,
               const socleva::ButtonState& etat) const override;
    double pressedScale() const override { return 1; }
};

}  // namespace pravik
