/*
 * Measures and draws a label by the same width, so that a button sized with labelWidth() has room
 * for what paintLabel() centres in it.
 */
#include "SoclevaUI/buttons/ButtonStyle.h"

#include "SoclevaUI/theme/Icon.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QFontMetricsF>
#include <QPainter>

namespace socleva {

namespace {
constexpr double ecartIcone = 6;
}

QPainterPath ButtonStyle::hitShape(const QRectF& cadre) const { return capsule(cadre); }

double labelWidth(const ButtonLabel& label, const QFont& police, double icone)
{
    // The gap counts only between an icon and a title: 14 + 6 + 40.3 is rounded up to 61, and the
    // icon alone gives 14.
    double l = label.title.isEmpty() ? 0 : QFontMetricsF(police).horizontalAdvance(label.title);
    if (!label.icon.isNull())
        l += icone + (label.title.isEmpty() ? 0 : ecartIcone);
    return std::ceil(l);
}

void paintLabel(QPainter& p, const QRectF& cadre, const ButtonLabel& label, const QFont& police,
                const QColor& couleur, double icone)
{
    const double largeur = labelWidth(label, police, icone);
    double x = cadre.center().x() - largeur / 2;
    if (!label.icon.isNull()) {
        label.icon.paint(p, QRectF(x, cadre.center().y() - icone / 2, icone, icone), couleur);
        x += icone + ecartIcone;
    }
    if (!label.title.isEmpty()) {
        p.setFont(police);
        p.setPen(couleur);
        p.drawText(QRectF(x, cadre.top(), cadre.right() - x + 1, cadre.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   label.title);
    }
}

}  // namespace socleva
