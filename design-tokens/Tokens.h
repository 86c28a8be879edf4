#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The visual constants of both programs. A colour is four numbers (gamma-encoded
// sRGB), a size is a number of points; nothing here knows a drawing toolkit.
namespace Tokens {

struct RGB {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    constexpr RGB() = default;
    constexpr RGB(double r_, double g_, double b_, double a_) : r(r_), g(g_), b(b_), a(a_) {}
    // 0xRRGGBB, each byte divided by 255; the top byte is ignored.
    explicit constexpr RGB(std::uint32_t rrggbb, double alpha = 1)
        : r(((rrggbb >> 16) & 0xFF) / 255.0), g(((rrggbb >> 8) & 0xFF) / 255.0),
          b((rrggbb & 0xFF) / 255.0), a(alpha)
    {
    }

    // The colour brought to the 8-bit grid (truncated) with another alpha.
    RGB withAlpha(double alpha) const;

    bool operator==(const RGB&) const = default;
};

// How light `c` is to the eye, as contrast ratios reckon it: 0 for black, 1
// for white (alpha ignored).
double relativeLuminance(const RGB& c);

struct ThemedColor {
    RGB light;
    RGB dark;

    constexpr ThemedColor(RGB light_, RGB dark_) : light(light_), dark(dark_) {}
    explicit constexpr ThemedColor(RGB both) : light(both), dark(both) {}

    bool operator==(const ThemedColor&) const = default;
};

struct BrandPalette {
    std::string name;
    RGB deep;
    RGB whisper;
    RGB accent;
    RGB darkPanel;
    RGB darkSurface;
    std::optional<RGB> darkCanvas;     // absent: deep
    std::optional<RGB> darkMutedText;  // absent: whisper at alpha 0.72

    bool operator==(const BrandPalette&) const = default;

    static const BrandPalette& lavande();
    static const BrandPalette& or_();  // "Or" ("or" is a C++ keyword)
    static const BrandPalette& corail();
    static const BrandPalette& sauge();
};

struct Neutres {
    ThemedColor canvas;
    ThemedColor panel;
    ThemedColor surface;
    ThemedColor textPrimary;
    ThemedColor textSecondary;
    ThemedColor separator;
    ThemedColor ctaFill;
    ThemedColor ctaText;
    ThemedColor glow;

    bool operator==(const Neutres&) const = default;

    static const Neutres& velmora();
};

// The palette in force (initially a copy of Lavande) and the optional neutral
// override (initially absent). Main thread only; both programs set them at launch.
BrandPalette& brand();
std::optional<Neutres>& neutres();

namespace Palette {
inline constexpr RGB creamGlow{0xFFFFC4u};
inline constexpr RGB blushMist{0xFFDADCu};
inline constexpr RGB emeraldMint{0x2EC08Bu};
inline constexpr RGB cornflowerPop{0x4A87F2u};
inline constexpr RGB cloudCanvas{0xFDFCFEu};
inline constexpr RGB charcoalInk{0x1C1C1Cu};
inline constexpr RGB frostWhite{0xF4F2F4u};
inline constexpr RGB ashVeil{0xE9E8EAu};
inline constexpr RGB slateMute{0x86848Du};
}  // namespace Palette

// Colour roles, computed afresh from brand() and neutres() on every call.
namespace Color {
ThemedColor canvas();
ThemedColor panel();
ThemedColor surface();
ThemedColor textPrimary();
ThemedColor textSecondary();
ThemedColor separator();
ThemedColor ctaFill();
ThemedColor ctaText();
ThemedColor glow();
ThemedColor accent();
ThemedColor accentWash();
// The keyboard focus ring: the accent's hue, as far in contrast from white
// as from black (about 4.6:1 from each).
ThemedColor focusRing();
ThemedColor deep();
ThemedColor creamCard();
ThemedColor blushCard();
ThemedColor success();
ThemedColor attention();
ThemedColor danger();
}  // namespace Color

namespace Spacing {
inline constexpr double s4 = 4, s8 = 8, s12 = 12, s16 = 16, s20 = 20, s24 = 24, s32 = 32, s48 = 48,
                        s64 = 64;
}

namespace Radius {
inline constexpr double body = 4, smallElements = 16, cards = 24, largeButtons = 32, pill = 100;
}

namespace Typography {
inline constexpr double display = 80, headingLarge = 64, heading = 30, headingSmall = 24,
                        subheading = 20, body = 15, caption = 13, small = 11;
inline constexpr const char* family = "Inter";
// Letter spacing as a fraction of the size: size s is tracked by s × tracking points.
inline constexpr double tracking = -0.025;
// Values on the variable font's weight axis, not named weights.
inline constexpr double weightLight = 350, weightRegular = 400;
}  // namespace Typography

}  // namespace Tokens

template <> struct std::hash<Tokens::RGB> {
    std::size_t operator()(const Tokens::RGB& c) const noexcept;
};
template <> struct std::hash<Tokens::ThemedColor> {
    std::size_t operator()(const Tokens::ThemedColor& c) const noexcept;
};
template <> struct std::hash<Tokens::BrandPalette> {
    std::size_t operator()(const Tokens::BrandPalette& p) const noexcept;
};
template <> struct std::hash<Tokens::Neutres> {
    std::size_t operator()(const Tokens::Neutres& n) const noexcept;
};
