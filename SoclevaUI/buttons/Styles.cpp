/*
 * Gives pills, icon buttons, tiles and tool toggles their sizes, colours and shapes. Each paint
 * fills the shape first and lays the label over it, resolving its colours at that moment from the
 * state the button passes in. A style's size and its paint must use the same font and icon size,
 * or the label no longer fits the room measured for it. The factories at the end make a new style
 * at each call.
 */
#include "SoclevaUI/buttons/Styles.h"

#include "SoclevaUI/theme/GhostPill.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QFontMetricsF>
#include <QPainter>

namespace socleva {

namespace {

constexpr double iconePilule = 14, iconeBouton = 16;

// The capsule under an icon button: accent wash while pressed, else the panel
// colour faded in by the hover strength.
QColor fondIcone(const ButtonState& e)
{
    if (e.pressed)
        return Color::accentWash().resolve();
    // The strength multiplies the panel colour's own alpha: at 0 nothing shows, and at 1 the panel
    // colour is as it stands.
    QColor c = Color::panel().resolve();
    c.setAlphaF(c.alphaF() * float(e.hover));
    return c;
}

void paintIcone(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& e, const Color& teinte)
{
    p.fillPath(capsule(cadre), fondIcone(e));
    // The title is dropped, so the icon alone is centred and the default font is never used.
    paintLabel(p, cadre, {QString(), label.icon}, QFont(), teinte.resolve(), iconeBouton);
}

QSizeF tailleIcone() { return {26 + 2 * 2, 26}; }

}  // namespace

QFont PillButtonStyle::police() const { return brumelFont(large_ ? 15 : 13, 400); }

QSizeF PillButtonStyle::size(const ButtonLabel& label) const
{
    // These are margins for one side, counted twice below: a regular pill with an icon and a title
    // 40 wide is 14 + 6 + 40 + 32 = 92 wide.
    const double vertical = large_ ? 12 : 6, horizontal = large_ ? 24 : 16;
    const double ligne = std::ceil(QFontMetricsF(police()).height());
    return {labelWidth(label, police(), iconePilule) + 2 * horizontal, ligne + 2 * vertical};
}

Color PillButtonStyle::foreground(bool destructif) const
{
    // Tested before the destructive role, so a primary pill keeps its text colour whatever its
    // role; only soft and ghost pills turn to the danger colour.
    if (kind_ == Kind::primary)
        return onPastel_ ? Color::cloud() : Color::ctaText();
    if (destructif)
        return Color::danger();
    return onPastel_ ? Color::deep() : Color::ctaFill();
}

Color PillButtonStyle::fill() const
{
    switch (kind_) {
    case Kind::primary: return onPastel_ ? Color::deep() : Color::ctaFill();
    case Kind::soft: return Color::accentWash();
    case Kind::ghost: return pillGhostFill();
    }
    return Color::clear();
}

// A clear colour makes the button remove its shadow effect, so only primary pills can glow.
Color PillButtonStyle::shadow() const { return kind_ == Kind::primary ? Color::glow() : Color::clear(); }

void PillButtonStyle::paint(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& e) const
{
    p.fillPath(capsule(cadre), fill().resolve());
    if (kind_ == Kind::ghost)
        strokeCapsuleInside(p, cadre, pillGhostBorder().resolve());
    paintLabel(p, cadre, label, police(), foreground(e.destructive).resolve(), iconePilule);
}

QSizeF IconButtonStyle::size(const ButtonLabel&) const { return tailleIcone(); }

void IconButtonStyle::paint(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& e) const
{
    paintIcone(p, cadre, label, e, tint_);
}

QSizeF TileButtonStyle::size(const ButtonLabel& label) const
{
    // The same font as in paint(), where the two must change together; the 24 added leaves 12 on
    // each side.
    const QFont f = brumelFont(15, 400);
    return {labelWidth(label, f, iconeBouton) + 24, std::ceil(QFontMetricsF(f).height()) + 24};
}

QPainterPath TileButtonStyle::hitShape(const QRectF& cadre) const
{
    return continuousRoundedRect(cadre, Tokens::Radius::smallElements);
}

void TileButtonStyle::paint(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& e) const
{
    // The clickable shape is also the one filled, so what is seen and what answers a click agree.
    // Hover changes nothing here.
    p.fillPath(hitShape(cadre), (e.pressed ? Color::accentWash() : Color::panel()).resolve());
    paintLabel(p, cadre, label, brumelFont(15, 400), Color::ink().resolve(), iconeBouton);
}

QSizeF ToolToggleStyle::size(const ButtonLabel&) const { return tailleIcone(); }

void ToolToggleStyle::paint(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const ButtonState& e) const
{
    // The accent lies beneath the capsule that paintIcone() adds: at hover 0 that one is
    // transparent and the accent shows whole, while hovering or pressing lays its colour over it.
    if (e.on)
        p.fillPath(capsule(cadre), Color::brandAccent().resolve());
    paintIcone(p, cadre, label, e, e.on ? Color::deep() : Color::ink());
}

namespace ButtonStyles {

using K = PillButtonStyle::Kind;
// Of the two flags, the first picks the large size and the second the colours for a pastel ground.
StyleRef pill() { return std::make_shared<PillButtonStyle>(K::primary, false, false); }
StyleRef pillLarge() { return std::make_shared<PillButtonStyle>(K::primary, true, false); }
StyleRef pillSoft() { return std::make_shared<PillButtonStyle>(K::soft, false, false); }
StyleRef pillGhost() { return std::make_shared<PillButtonStyle>(K::ghost, false, false); }
StyleRef pillOnPastel() { return std::make_shared<PillButtonStyle>(K::primary, false, true); }
StyleRef pillGhostOnPastel() { return std::make_shared<PillButtonStyle>(K::ghost, false, true); }
StyleRef icon() { return std::make_shared<IconButtonStyle>(Color::ink()); }
StyleRef iconMuted() { return std::make_shared<IconButtonStyle>(Color::inkMuted()); }
StyleRef iconDanger() { return std::make_shared<IconButtonStyle>(Color::danger()); }
StyleRef tile() { return std::make_shared<TileButtonStyle>(); }
StyleRef toolToggle() { return std::make_shared<ToolToggleStyle>(); }

}  // namespace ButtonStyles

}  // namespace socleva
