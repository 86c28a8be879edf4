#pragma once

#include <QString>

#include <array>
#include <memory>
#include <optional>

#include "engine/objets/Genre.h"

namespace pravik {

// The 20 drawing tools, in the order of the palette and of the keyboard
// shortcuts. The raw name of each case is its name here.
enum class Outil {
    selection, zone, lasso, baguette, pinceau, gomme, pot, pipette, correcteur,
    ligne, fleche, cadre, ellipse, texte, surligneur, numero, tampon, flou, pixels, cache
};

inline constexpr std::array<Outil, 20> tousLesOutils = {
    Outil::selection, Outil::zone, Outil::lasso, Outil::baguette, Outil::pinceau,
    Outil::gomme, Outil::pot, Outil::pipette, Outil::correcteur, Outil::ligne,
    Outil::fleche, Outil::cadre, Outil::ellipse, Outil::texte, Outil::surligneur,
    Outil::numero, Outil::tampon, Outil::flou, Outil::pixels, Outil::cache};

QString nomBrut(Outil outil);
// The tool whose raw name is exactly `nom` (letter case counts), or none.
std::optional<Outil> outilDepuis(const QString& nom);

// Display name: the tool button's hint title and the settings column's title.
QString nom(Outil outil);
// The interface symbol drawn on the tool button (socleva::Icon::symbol).
QString symbole(Outil outil);
// The help sentence: the hint's detail and the settings column's help line.
QString aide(Outil outil);
// The one-letter keyboard shortcut, lower-case; no two tools share one.
QString raccourci(Outil outil);
// The kind of object the tool creates; none for the selection and paint-area
// tools.
std::optional<moteur::Genre> genre(Outil outil);
// The tools that work on the paint layers and pixel zones (zone to
// correcteur): choosing one empties the object selection.
constexpr bool estOutilPeinture(Outil outil) { return outil >= Outil::zone && outil <= Outil::correcteur; }

// The three adjustment sheets of the document window.
enum class FeuilleReglage { tailleImage, tailleFeuille, lumiere };

QString nomBrut(FeuilleReglage feuille);
std::optional<FeuilleReglage> feuilleDepuis(const QString& nom);

}  // namespace pravik
