/*
 * Turns token colour pairs into the QColor values that painting needs. A named colour wraps a
 * fresh light/dark pair, opacity() can derive a fainter pair from it, and resolve() picks one half
 * at the last moment, from Appearance unless the caller passes the choice. No resolved colour is
 * kept, so a change of appearance needs only a repaint.
 */
#include "SoclevaUI/theme/Color.h"

#include <algorithm>

#include "SoclevaUI/theme/Appearance.h"

namespace socleva {

QColor versQColor(const Tokens::RGB& c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a)); }

QColor Color::resolve() const { return resolve(Appearance::shared().dark()); }

QColor Color::resolve(bool dark) const { return versQColor(dark ? paire_.dark : paire_.light); }

// The order of the arguments does not matter, as the lighter luminance always goes on top. White
// on black gives (1 + 0.05) / (0 + 0.05) = 21. Alpha is ignored, so blend a translucent colour
// with its background first.
double Color::contrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const QColor s = c.toRgb();
        return Tokens::relativeLuminance(Tokens::RGB(s.redF(), s.greenF(), s.blueF(), 1));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color Color::opacity(double opacite) const
{
    // Takes its RGB by value, so the original pair is untouched. Calls multiply: 0.5 then 0.12
    // leaves 0.06 of the first alpha. The factor is not clamped to 0..1.
    auto fondu = [opacite](Tokens::RGB c) {
        c.a *= opacite;
        return c;
    };
    return Color({fondu(paire_.light), fondu(paire_.dark)});
}

Color Color::canvas() { return Color(Tokens::Color::canvas()); }
Color Color::panel() { return Color(Tokens::Color::panel()); }
Color Color::surface() { return Color(Tokens::Color::surface()); }
Color Color::ink() { return Color(Tokens::Color::textPrimary()); }
Color Color::inkMuted() { return Color(Tokens::Color::textSecondary()); }
Color Color::hairline() { return Color(Tokens::Color::separator()); }
Color Color::ctaFill() { return Color(Tokens::Color::ctaFill()); }
Color Color::ctaText() { return Color(Tokens::Color::ctaText()); }
Color Color::brandAccent() { return Color(Tokens::Color::accent()); }
Color Color::focusRing() { return Color(Tokens::Color::focusRing()); }
Color Color::accentWash() { return Color(Tokens::Color::accentWash()); }
Color Color::glow() { return Color(Tokens::Color::glow()); }
Color Color::deep() { return Color(Tokens::Color::deep()); }
// Goes through deep(), so the two names cannot drift apart; recording() follows danger() in the
// same way.
Color Color::midnight() { return deep(); }
Color Color::creamCard() { return Color(Tokens::Color::creamCard()); }
Color Color::blushCard() { return Color(Tokens::Color::blushCard()); }
Color Color::success() { return Color(Tokens::Color::success()); }
Color Color::attention() { return Color(Tokens::Color::attention()); }
Color Color::danger() { return Color(Tokens::Color::danger()); }
Color Color::recording() { return danger(); }
// This one, cloud() and clear() start from a single RGB value instead of a themed token pair.
Color Color::onPastel() { return Color(Tokens::ThemedColor(Tokens::Palette::charcoalInk)); }
Color Color::cloud() { return Color(Tokens::ThemedColor(Tokens::Palette::cloudCanvas)); }
Color Color::clear() { return Color(Tokens::ThemedColor(Tokens::RGB(0, 0, 0, 0))); }

}  // namespace socleva
