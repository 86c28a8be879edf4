/*
 * Shows one line of text, measured and painted with the same font from police(), so that the size
 * asked for fits what is drawn.
 */
#include "Pravik/PravikToile/vues/TitreCarte.h"

#include "SoclevaVelmora/style/Velmora.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace pravik {

namespace {
const QFont& police() { return socleva::Font::sansVelmora(14, 600); }
}  // namespace

TitreCarte::TitreCarte(QString texte, QWidget* parent) : QWidget(parent), texte_(std::move(texte))
{
    setAccessibleName(texte_);
    // Fixed: a layout gives the title its sizeHint height and no more.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TitreCarte::sizeHint() const
{
    const QFontMetricsF m(police());
    // Rounded up: 80.2 asks for 81, where 80 could cut the last letter.
    return {int(std::ceil(m.horizontalAdvance(texte_))), int(std::ceil(m.height()))};
}

void TitreCarte::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(police());
    p.setPen(socleva::Velmora::encre().resolve());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, texte_);
}

}  // namespace pravik
