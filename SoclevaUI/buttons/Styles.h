#pragma once

#include "SoclevaUI/buttons/ButtonStyle.h"

namespace socleva {

// A capsule text button: primary (filled), soft (accent wash) or ghost
// (outlined); small or large; for ordinary surfaces or a pastel background.
class PillButtonStyle final : public ButtonStyle {
public:
    enum class Kind { primary, soft, ghost };

    PillButtonStyle(Kind kind, bool large, bool onPastel) : kind_(kind), large_(large), onPastel_(onPastel) {}

    Kind kind() const { return kind_; }
    bool large() const { return large_; }
    bool onPastel() const { return onPastel_; }

    QSizeF size(const ButtonLabel& label) const override;
    void paint(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& etat) const override;
    double pressedScale() const override { return 0.93; }
    double disabledOpacity() const override { return 0.4; }
    Color shadow() const override;
    double shadowRadius() const override { return kind_ == Kind::primary ? 4 : 0; }

    Color foreground(bool destructif) const;
    Color fill() const;

private:
    QFont police() const;
    Kind kind_;
    bool large_;
    bool onPastel_;
};

// A small icon-only button with a capsule under the pointer and while pressed.
class IconButtonStyle final : public ButtonStyle {
public:
    explicit IconButtonStyle(Color tint) : tint_(tint) {}
    const Color& tint() const { return tint_; }

    QSizeF size(const ButtonLabel& label) const override;
    void paint(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& etat) const override;
    double pressedScale() const override { return 0.86; }
    double disabledOpacity() const override { return 0.35; }
    bool tracksHover() const override { return true; }

private:
    Color tint_;
};

// A full-width rounded tile.
class TileButtonStyle final : public ButtonStyle {
public:
    QSizeF size(const ButtonLabel& label) const override;
    void paint(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& etat) const override;
    QPainterPath hitShape(const QRectF& cadre) const override;
    double pressedScale() const override { return 0.94; }
    bool fillsWidth() const override { return true; }
};

// An on/off toggle drawn as an icon button on an accent capsule, growing to
// 1.06 while on (bouncy spring). Use it on a checkable Button.
class ToolToggleStyle final : public ButtonStyle {
public:
    QSizeF size(const ButtonLabel& label) const override;
    void paint(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& etat) const override;
    double pressedScale() const override { return 0.86; }
    double disabledOpacity() const override { return 0.35; }
    bool tracksHover() const override { return true; }
    double onScale() const override { return 1.06; }
};

// The named presets; each call makes a new style value from the colours of the moment.
namespace ButtonStyles {
StyleRef pill();
StyleRef pillLarge();
StyleRef pillSoft();
StyleRef pillGhost();
StyleRef pillOnPastel();
StyleRef pillGhostOnPastel();
StyleRef icon();
StyleRef iconMuted();
StyleRef iconDanger();
StyleRef tile();
StyleRef toolToggle();
}  // namespace ButtonStyles

}  // namespace socleva
