#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace moteur {
class Pravik;
}

namespace capture {

// Coloured backgrounds for a capture: an ordinary paint layer at the bottom of
// the drawing, recognised by its name ("Fond — <colour>"), with the sheet grown
// by a margin on every side. The margin is not stored: it is worked out again
// from the drawing's scale when the background goes.

// One background on offer: its name and its colour, in sRGB.
struct CouleurDeFond {
    QString nom;
    QColor couleur;
};

// The five backgrounds, in the order of the menu.
const std::vector<CouleurDeFond>& couleursDeFond();

// The margin around the content: 56 points in whole pixels (truncated).
std::int64_t margeDeFond(double echelle);

// Builds the background layer of `couleur` at the drawing's size (after
// growing the sheet by the margin on every side when `agrandir`), in place of
// the present background layer or else at the bottom.
void poserSurFond(moteur::Pravik& pravik, bool agrandir, const QColor& couleur, const QString& nom);
// Removes every background layer and shrinks the sheet by the margin.
void retirerFond(moteur::Pravik& pravik);

// Whether some paint layer of the drawing is a background.
bool aUnFond(const moteur::Pravik& pravik);
// The colour name of the bottom-most background ("Bleu ciel" for
// "Fond — Bleu ciel", empty for a layer named just "Fond"); none without one.
std::optional<QString> nomDuFond(const moteur::Pravik& pravik);

}  // namespace capture
