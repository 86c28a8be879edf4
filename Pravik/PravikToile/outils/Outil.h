#pragma once

#include <QString>

#include <optional>

#include "engine/objets/Genre.h"
#include "Pravik/PravikToile/outils/Cartes.h"

namespace pravik {

// The drawing tools, in the order of the palette and of the keyboard
// shortcuts; the catalogue (Pravik/PravikToile/catalogue) describes each in one row, in
// this order. The raw name of each case is its name here.
enum class Outil {
    selection, zone, lasso, baguette, pinceau, gomme, pot, pipette, correcteur,
    ligne, fleche, cadre, ellipse, texte, surligneur, numero, tampon, flou, pixels, cache
};

// What the interface says of a tool: its row of the catalogue, but for the
// making of its handling.
struct FicheOutil {
    Outil outil;
    const char* brut;     // the raw name, Latin-1
    const char* nom;      // the display name: the tool button's hint title, the settings column's title
    const char* symbole;  // the interface symbol drawn on the tool button (socleva::Icon::symbol)
    char raccourci;       // the one-letter keyboard shortcut, lower-case; no two tools share one
    std::optional<moteur::Genre> genre;  // the kind of object it creates; none for the selection and paint-area tools
    const char* aide;     // the help sentence: the hint's detail and the settings column's help line
    int groupe;           // the palette's group it stands in: selection, painting, drawing, marking
    Cartes cartes;        // the settings column's cards while it is in hand and nothing is selected
    bool peinture;        // works on the paint layers and pixel zones: choosing it empties the object selection
    std::optional<int> placeAnnotation;  // its place in the capture assistant's strip of tools, from 0; none when the strip leaves it out
};

// The three adjustment sheets of the document window.
enum class FeuilleReglage { tailleImage, tailleFeuille, lumiere };

QString nomBrut(FeuilleReglage feuille);
std::optional<FeuilleReglage> feuilleDepuis(const QString& nom);

}  // namespace pravik
