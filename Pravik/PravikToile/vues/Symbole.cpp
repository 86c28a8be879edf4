#include "Pravik/PravikToile/vues/Symbole.h"

#include "SoclevaUI/theme/Icon.h"

#include <QPainter>

namespace pravik {

void dessinerSymbole(QPainter& p, const QString& nom, QPointF centre, double taille, const QColor& couleur)
{
    // The icons' strokes fill 20 of their 24 units.
    const double cote = taille * 24.0 / 20.0;
    socleva::Icon::symbol(nom).paint(p, QRectF(centre - QPointF(cote, cote) / 2, QSizeF(cote, cote)), couleur);
}

}  // namespace pravik
