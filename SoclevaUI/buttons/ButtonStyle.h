#pragma once

#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Icon.h"
#include "SoclevaUI/theme/Motion.h"

#include <QPainterPath>
#include <QString>

#include <memory>

class QPainter;

namespace socleva {

// What a button shows: a title, an icon, or both.
struct ButtonLabel {
    QString title;
    Icon icon;
};

// The state a style draws from, read afresh at every paint.
struct ButtonState {
    bool pressed = false;
    bool hovered = false;      // the pointer is over an enabled button
    double hover = 0;          // hover capsule strength, 0 → 1 (fades in and out)
    bool enabled = true;
    bool destructive = false;  // the button's role
    bool on = false;           // toggles only
};

// One look of a button. The Button widget owns the behaviour (hover, press,
// animations, disabled opacity); the style says how big it is, how it is drawn
// and how much it moves.
class ButtonStyle {
public:
    virtual ~ButtonStyle() = default;

    virtual QSizeF size(const ButtonLabel& label) const = 0;
    virtual void paint(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& etat) const = 0;
    virtual QPainterPath hitShape(const QRectF& cadre) const;

    virtual double pressedScale() const = 0;
    virtual double disabledOpacity() const { return 1; }
    virtual bool tracksHover() const { return false; }
    virtual bool fillsWidth() const { return false; }
    // Toggles: the scale while on and the animation of on/off changes.
    virtual double onScale() const { return 1; }
    virtual const Animation& onAnimation() const { return Motion::bouncy(); }
    // A glow behind the button, drawn outside its bounds (clear: none).
    virtual Color shadow() const { return Color::clear(); }
    virtual double shadowRadius() const { return 0; }
};

using StyleRef = std::shared_ptr<const ButtonStyle>;

// Draws a label (icon then title, 6 points apart) centred in `cadre`.
void paintLabel(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const QFont& police,
                const QColor& couleur, double icone);
// Width of the same label.
double labelWidth(const ButtonLabel& label, const QFont& police, double icone);

}  // namespace socleva
