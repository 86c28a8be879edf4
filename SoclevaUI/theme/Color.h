#pragma once

#include "design-tokens/Tokens.h"

#include <QColor>

namespace socleva {

// An interface colour: a light/dark pair captured when the colour is made,
// resolved to its light or dark half each time it is drawn (following
// Appearance). The named colours build a fresh value from the tokens at every
// call, so a change of Tokens::brand() shows at the next paint.
class Color {
public:
    explicit Color(const Tokens::ThemedColor& paire) : paire_(paire) {}

    // The half for the current appearance, as an sRGB colour.
    QColor resolve() const;
    QColor resolve(bool dark) const;
    // The same colour with its alpha multiplied by `opacite` in both halves.
    Color opacity(double opacite) const;
    const Tokens::ThemedColor& pair() const { return paire_; }

    bool operator==(const Color&) const = default;

    // The contrast ratio of two opaque sRGB colours, from their relative
    // luminances: 1 for equal colours, 21 for black on white.
    static double contrastRatio(const QColor& a, const QColor& b);

    static Color canvas();
    static Color panel();
    static Color surface();
    static Color ink();
    static Color inkMuted();
    static Color hairline();
    static Color ctaFill();
    static Color ctaText();
    static Color brandAccent();
    static Color focusRing();
    static Color accentWash();
    static Color glow();
    static Color deep();
    static Color midnight();
    static Color creamCard();
    static Color blushCard();
    static Color success();
    static Color attention();
    static Color danger();
    static Color recording();
    static Color onPastel();
    static Color cloud();
    static Color clear();

private:
    Tokens::ThemedColor paire_;
};

QColor versQColor(const Tokens::RGB& c);

}  // namespace socleva
