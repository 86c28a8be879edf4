#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pravik {

// The cards of the tool-settings column, in the order they stack: a paint
// tool's own card, the cards of the objects, the colour card, then the
// arrangement of the selected objects.
enum class Carte : std::uint8_t {
    zone, pinceau, gomme, remplissage, pipette, correcteur,
    trait, tampon, texte, cache, selection, couleur, disposition
};

// The card's raw name: the name of its widget in the column.
QString nomBrut(Carte carte);

// A set of cards. They stack in the order of Carte, whatever the order they
// were named in.
class Cartes {
public:
    constexpr Cartes() = default;
    constexpr Cartes(std::initializer_list<Carte> cartes)
    {
        for (Carte carte : cartes)
            *this += carte;
    }

    constexpr bool contient(Carte carte) const { return (bits_ & bit(carte)) != 0; }
    constexpr Cartes& operator+=(Carte carte)
    {
        bits_ = std::uint16_t(bits_ | bit(carte));
        return *this;
    }
    constexpr bool operator==(const Cartes&) const = default;

    // The cards, in the order they stack.
    std::vector<Carte> liste() const;

private:
    static constexpr std::uint16_t bit(Carte carte) { return std::uint16_t(1u << unsigned(carte)); }

    std::uint16_t bits_ = 0;
};

}  // namespace pravik
