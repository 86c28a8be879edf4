#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

#include "Pravik/documents/ProchaineFeuille.h"

namespace pravik {

class FenetreDocument;
struct FormatFeuille;

// One side typed in the custom-size row, read: the value it now holds, and
// why the text was refused when it was.
struct CoteSaisie {
    std::int64_t valeur;
    QString erreur;
};

// Reads a side typed by the user: a whole number of pixels, spaces (and the
// French digit grouping) allowed. A number out of 1…16 000 is read as typed:
// the sheet made of it is brought within. Any other text leaves the side at
// `ancienne`, and says so. `nom` names the side, a feminine noun, at the
// start of a sentence ("La largeur").
CoteSaisie lireCote(const QString& texte, const QString& nom, std::int64_t ancienne);

// The ways the home window makes a new document. Each fills the pending
// new-sheet request and asks the document controller for a new document
// (whose window then closes the home window). They answer the new window.
FenetreDocument* creerFeuille(const FormatFeuille& format, bool transparent);
FenetreDocument* creerFeuilleSurMesure(std::int64_t largeur, std::int64_t hauteur, bool transparent);
// Nothing happens for a null image.
FenetreDocument* creerFeuilleDepuisImage(const QImage& image);
// Repeats the last request as it stands: its size and background (the
// image of a pasted sheet is used only once).
FenetreDocument* nouveauMemeTaille();

}  // namespace pravik
