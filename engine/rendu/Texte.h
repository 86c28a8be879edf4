#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <memory>

#include "engine/objets/Objet.h"
#include "engine/affichage/Peintre.h"
#include "engine/socle/Rectangle.h"

class QTextLayout;

namespace moteur::Rendu {

// A string laid out without wrapping (each line break starts a line) on the
// engine's 72-dpi text device, where a font's point size is its size in
// drawing pixels whatever the screen. `taille` is the width of the longest
// line and the height of all lines.
class TexteMesure {
public:
    TexteMesure(const QString& texte, const QFont& police);

    QSizeF taille() const { return taille_; }
    // Draws the lines upright, from the top edge of the rectangle whose
    // bottom-left corner is `origine` and whose height is ⌈height⌉, downwards.
    void dessiner(Peintre& peintre, QPointF origine, const QColor& couleur) const;
    // A white outline `largeur` wide centred on the letters' outlines.
    void dessinerHalo(Peintre& peintre, QPointF origine, double largeur) const;

private:
    void redresser(Peintre& peintre, QPointF origine) const;  // y-down frame at the top-left corner

    std::shared_ptr<QTextLayout> mise_;
    QSizeF taille_;
};

struct AttributsTexte {
    QFont police;
    QColor couleur;
};
// The font of a text object (family absent: systeme; bold absent: `plein`) at
// its size, with the given colour.
AttributsTexte attributsTexte(const Objet& objet, const QColor& couleur);

// The size TexteMesure gives the same string in the same font, remembered:
// bounds and hit tests measure texts on every pointer move.
QSizeF mesurer(const QString& texte, const QFont& police);

struct MiseEnPage {
    Rectangle cadre;  // what the text occupies, bubble margin included
    QPointF origine;  // bottom-left corner of the text's drawing rectangle
    QString texte;    // what is drawn: a space for an empty text
    AttributsTexte attributs;
};
// The layout of a text object, hanging below its anchor a; an empty text
// still has the height of a line, one space wide.
MiseEnPage miseEnPage(const Objet& objet);

}  // namespace moteur::Rendu
