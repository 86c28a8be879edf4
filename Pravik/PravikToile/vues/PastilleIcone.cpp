/*
 * Paints a symbol centred on a coloured tile with rounded corners, as a small widget that takes no
 * focus.
 */
#include "Pravik/PravikToile/vues/PastilleIcone.h"

#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "Pravik/PravikToile/vues/Symbole.h"

#include <QPainter>

#include <cmath>

namespace pravik {

PastilleIcone::PastilleIcone(QString symbole, socleva::Color fond, double taille, QWidget* parent)
    : QWidget(parent), symbole_(std::move(symbole)), fond_(std::move(fond)), taille_(taille)
{
    setFixedSize(sizeHint());
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

// Rounded up so that a fractional size is not cut: 22.5 is drawn at 22.5 in a widget of 23.
QSize PastilleIcone::sizeHint() const { return {int(std::ceil(taille_)), int(std::ceil(taille_))}; }

void PastilleIcone::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    peindre(p, QRectF(0, 0, taille_, taille_), symbole_, fond_);
}

void PastilleIcone::peindre(QPainter& p, const QRectF& cadre, const QString& symbole, const socleva::Color& fond)
{
    // Proportions follow the width: 30 wide gives corners of 10 and a symbol size of 13.2.
    p.fillPath(socleva::continuousRoundedRect(cadre, cadre.width() / 3), fond.resolve());
    dessinerSymbole(p, symbole, cadre.center(), cadre.width() * 0.44, socleva::Velmora::encre().resolve());
}

}  // namespace pravik
