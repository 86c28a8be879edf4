#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

class QPainter;

namespace pravik {

// Draws the interface symbol `nom` (socleva::Icon::symbol) centred on
// `centre`, as large as a symbol set in text of `taille` points and in
// `couleur`. The symbols' square includes their margin, so it is a little
// larger than the text size.
void dessinerSymbole(QPainter& p, const QString& nom, QPointF centre, double taille, const QColor& couleur);

}  // namespace pravik
