/*
 * Paints two button looks, a capsule with a single letter and a bare line of text, taking their
 * colours from the button's state at each paint.
 */
#include "Pravik/PravikToile/colonne/StylesReglage.h"

#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Type.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace pravik {

void StyleLettre::paint(QPainter& p, const QRectF& cadre, const socleva::ButtonLabel& label,
                        const socleva::ButtonState& etat) const
{
    // The capsule is painted with an empty label, so that the letter can be drawn over it in its
    // own font.
    bascule_.paint(p, cadre, {}, etat);
    p.setFont(police_);
    p.setPen((etat.on ? socleva::Color::deep() : socleva::Color::ink()).resolve());
    p.drawText(cadre, Qt::AlignCenter, label.title);
}

// Rounding up keeps fractional text sizes from being cut; the margins add 8 in width and 6 in
// height.
QSizeF StyleTexteSeul::size(const socleva::ButtonLabel& label) const
{
    const QFontMetricsF m(socleva::brumelFont(13, 400));
    return {std::ceil(m.horizontalAdvance(label.title)) + 8, std::ceil(m.height()) + 6};
}

void StyleTexteSeul::paint(QPainter& p, const QRectF& cadre, const socleva::ButtonLabel& label,
                           const socleva::ButtonState& etat) const
{
    p.setFont(socleva::brumelFont(13, 400));
    const socleva::Color couleur = etat.destructive ? socleva::Color::danger() : socleva::Color::ink();
    // pressedScale() is 1, so this fading is the press feedback.
    p.setPen(couleur.opacity(etat.pressed ? 0.6 : 1).resolve());
    p.drawText(cadre, Qt::AlignCenter, label.title);
}

}  // namespace pravik
