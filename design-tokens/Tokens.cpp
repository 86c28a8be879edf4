/*
 * Turns a chosen brand palette and an optional set of neutral colours into the light and dark
 * colours of the interface's roles. Both choices are shared mutable state, held in brand() and
 * neutres() and read again at each call of a role, so a change shows in the next call while
 * colours already fetched keep their old values. A neutral role takes the override when one is set
 * and otherwise derives from the brand and fixed palette constants. The hashes at the end let
 * colours and palettes serve as keys.
 */
#include "design-tokens/Tokens.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Tokens {

RGB RGB::withAlpha(double alpha) const
{
    // Channels are cut down to steps of 1/255, not rounded: 0.5 gives 127.5, then 127, so about
    // 0.498. The alpha passed in is kept exactly.
    auto grille = [](double canal) { return static_cast<int>(canal * 255) / 255.0; };
    return {grille(r), grille(g), grille(b), alpha};
}

namespace {

// A gamma-encoded sRGB channel in linear light, and back.
double versLineaire(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double depuisLineaire(double c)
{
    // focusRing() can scale a channel past 1; the clamp brings it back into range before encoding.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

}  // namespace

// Alpha plays no part. The weights add up to 1, so black gives 0 and white gives 1.
double relativeLuminance(const RGB& c)
{
    return 0.2126 * versLineaire(c.r) + 0.7152 * versLineaire(c.g) + 0.0722 * versLineaire(c.b);
}

namespace {

RGB hex(std::uint32_t rrggbb, double alpha = 1) { return RGB(rrggbb, alpha); }

ThemedColor paire(std::uint32_t light, std::uint32_t dark) { return {hex(light), hex(dark)}; }

}  // namespace

const BrandPalette& BrandPalette::lavande()
{
    // The two empty optionals make canvas() fall back on deep and textSecondary() on a translucent
    // whisper.
    static const BrandPalette p{"Lavande", hex(0x3C315B), hex(0xE2DFFE), hex(0xAB9FF2),
                                hex(0x302749), hex(0x483D65), std::nullopt, std::nullopt};
    return p;
}

const BrandPalette& BrandPalette::or_()
{
    static const BrandPalette p{"Or", hex(0x3A2A12), hex(0xFBEFD5), hex(0xE0B25A),
                                hex(0x2E210D), hex(0x4A3820), std::nullopt, std::nullopt};
    return p;
}

const BrandPalette& BrandPalette::corail()
{
    static const BrandPalette p{"Corail", hex(0x4A2530), hex(0xFFE1DA), hex(0xF4917B),
                                hex(0x3B1C26), hex(0x5C3440), std::nullopt, std::nullopt};
    return p;
}

const BrandPalette& BrandPalette::sauge()
{
    // Both optionals are filled here, so the dark canvas and dark secondary text do not come from
    // deep and whisper.
    static const BrandPalette p{"Sauge",       hex(0x233A2E), hex(0xE2F0E4),
                                hex(0x8DBF98), hex(0x262626), hex(0x313131),
                                hex(0x1C1C1C), hex(0xFDFCFE, 0.6)};
    return p;
}

const Neutres& Neutres::velmora()
{
    static const Neutres n{
        paire(0xFAFBFA, 0x0D111C), paire(0xFFFFFF, 0x161B28), paire(0xFFFFFF, 0x161B28),
        paire(0x18191B, 0xEEF0F6), paire(0x5C5D61, 0xA3A9BA), paire(0xEEF0EE, 0x252B3A),
        paire(0x18191B, 0xEEF0F6), paire(0xFFFFFF, 0x12141C),
        ThemedColor(RGB(0, 0, 0, 0)),
    };
    return n;
}

BrandPalette& brand()
{
    // A copy of the preset: assigning through brand() leaves lavande() itself unchanged.
    static BrandPalette enVigueur = BrandPalette::lavande();
    return enVigueur;
}

std::optional<Neutres>& neutres()
{
    // Starts empty, so neutral roles follow the brand until a set is assigned; resetting it
    // returns to that state.
    static std::optional<Neutres> surcharge;
    return surcharge;
}

namespace Color {

namespace {

// A role of the neutral set: the override's field when present, else derived.
ThemedColor neutre(ThemedColor Neutres::*champ, ThemedColor derive)
{
    // The override is all or nothing: once set, every field of it counts, even a transparent one.
    // The derived colour has already been computed by the caller either way.
    const auto& n = neutres();
    return n ? (*n).*champ : derive;
}

}  // namespace

ThemedColor canvas()
{
    const auto& p = brand();
    return neutre(&Neutres::canvas, {Palette::cloudCanvas, p.darkCanvas.value_or(p.deep)});
}

ThemedColor panel() { return neutre(&Neutres::panel, {Palette::frostWhite, brand().darkPanel}); }

ThemedColor surface()
{
    return neutre(&Neutres::surface, {Palette::cloudCanvas, brand().darkSurface});
}

ThemedColor textPrimary()
{
    return neutre(&Neutres::textPrimary, {Palette::charcoalInk, Palette::cloudCanvas});
}

ThemedColor textSecondary()
{
    const auto& p = brand();
    return neutre(&Neutres::textSecondary,
                  {Palette::slateMute, p.darkMutedText.value_or(p.whisper.withAlpha(0.72))});
}

ThemedColor separator()
{
    return neutre(&Neutres::separator, {Palette::ashVeil, hex(0xFDFCFE, 0.12)});
}

// ctaFill() and ctaText() use the same two colours in opposite appearances, deep under light text,
// then the reverse, so a change to one needs the matching change in the other.
ThemedColor ctaFill() { return neutre(&Neutres::ctaFill, {brand().deep, Palette::cloudCanvas}); }

ThemedColor ctaText() { return neutre(&Neutres::ctaText, {Palette::cloudCanvas, brand().deep}); }

ThemedColor glow()
{
    const auto& p = brand();
    // In the dark appearance the glow is fully transparent but keeps whisper's channels.
    return neutre(&Neutres::glow, {p.whisper, p.whisper.withAlpha(0)});
}

// From here on the roles bypass neutres(): an override leaves them as they are.
ThemedColor accent() { return ThemedColor(brand().accent); }

ThemedColor accentWash()
{
    const auto& p = brand();
    return {p.whisper, p.accent.withAlpha(0.28)};
}

// The ring lies along controls of every kind, on the light page and on the
// dark filled ones in one appearance, the other way round in the other: at
// the luminance halfway in contrast between white and black, it stands at
// 3:1 at least on all of them in both.
ThemedColor focusRing()
{
    // (1 + 0.05) / (L + 0.05) = (L + 0.05) / (0 + 0.05)
    const double milieu = std::sqrt(1.05 * 0.05) - 0.05;
    // The accent must not be black, since its luminance is the divisor below. A luminance of 0.40
    // against a milieu of about 0.179 gives k of about 0.45, a darker ring.
    const RGB& accent = brand().accent;
    // Scaled in linear light, the hue stays.
    const double k = milieu / relativeLuminance(accent);
    // Luminance is a weighted sum of linear channels, so one factor on all three scales it by that
    // factor, as long as none is clamped.
    const auto canal = [k](double c) { return depuisLineaire(versLineaire(c) * k); };
    return ThemedColor(RGB(canal(accent.r), canal(accent.g), canal(accent.b), 1));
}

ThemedColor deep() { return ThemedColor(brand().deep); }

ThemedColor creamCard() { return ThemedColor(Palette::creamGlow); }
ThemedColor blushCard() { return ThemedColor(Palette::blushMist); }
ThemedColor success() { return ThemedColor(Palette::emeraldMint); }
ThemedColor attention() { return {Palette::cornflowerPop, hex(0x8DB4F7)}; }
ThemedColor danger() { return paire(0xE5484D, 0xFF6369); }

}  // namespace Color

}  // namespace Tokens

namespace {

void melanger(std::size_t& graine, std::size_t valeur)
{
    // The running seed enters through its shifts, so order counts: swapping a light and a dark
    // colour changes the result.
    graine ^= valeur + 0x9e3779b97f4a7c15ULL + (graine << 6) + (graine >> 2);
}

}  // namespace

std::size_t std::hash<Tokens::RGB>::operator()(const Tokens::RGB& c) const noexcept
{
    std::size_t h = 0;
    // Hashes the exact doubles, so a colour passed through withAlpha() may hash differently even
    // with the same alpha.
    for (double canal : {c.r, c.g, c.b, c.a}) melanger(h, std::hash<double>{}(canal));
    return h;
}

std::size_t std::hash<Tokens::ThemedColor>::operator()(const Tokens::ThemedColor& c) const noexcept
{
    std::size_t h = std::hash<Tokens::RGB>{}(c.light);
    melanger(h, std::hash<Tokens::RGB>{}(c.dark));
    return h;
}

std::size_t std::hash<Tokens::BrandPalette>::operator()(const Tokens::BrandPalette& p) const noexcept
{
    std::size_t h = std::hash<std::string>{}(p.name);
    for (const auto& c : {p.deep, p.whisper, p.accent, p.darkPanel, p.darkSurface})
        melanger(h, std::hash<Tokens::RGB>{}(c));
    // An empty optional is mixed in too, which keeps each field's place in the sequence.
    for (const auto& c : {p.darkCanvas, p.darkMutedText})
        melanger(h, std::hash<std::optional<Tokens::RGB>>{}(c));
    return h;
}

std::size_t std::hash<Tokens::Neutres>::operator()(const Tokens::Neutres& n) const noexcept
{
    std::size_t h = 0;
    for (const auto& c : {n.canvas, n.panel, n.surface, n.textPrimary, n.textSecondary, n.separator,
                          n.ctaFill, n.ctaText, n.glow})
        melanger(h, std::hash<Tokens::ThemedColor>{}(c));
    return h;
}
