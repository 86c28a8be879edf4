#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <span>

#include "Pravik/PravikToile/outils/Outil.h"

namespace pravik {

class ContexteToile;
class Maniement;

// The catalogue of the drawing tools: one row per tool, saying what the
// interface shows of it and how its handling on a canvas is made. Adding a
// tool is its case of Outil, its row here and its Maniement: the palette,
// the settings column, the capture assistant's strip, the keyboard and the
// canvas read the row.

// Every tool, in the catalogue's order.
extern const std::span<const Outil> tousLesOutils;
// The tool's row, but for the making of its handling.
const FicheOutil& fiche(Outil outil);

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

// The settings column's cards for a selected object of kind `genre`: those
// of the tool that makes it, the stamp tool's for a stamp (`tampon`).
Cartes cartesObjet(moteur::Genre genre, bool tampon);

// What `outil` does on a canvas.
std::unique_ptr<Maniement> creerManiement(Outil outil, ContexteToile& toile);

}  // namespace pravik
