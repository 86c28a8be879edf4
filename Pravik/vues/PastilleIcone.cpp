/*
 * Paints a rounded tile with a symbol at its centre, with the corners, the symbol and the widget's
 * fixed size all derived from one side length.
 */
#include "vues/PastilleIcone.h"

#include "style/Velmora.h"
#include "theme/Surfaces.h"
#include "vues/Symbole.h"

#include <QPainter>

#include <cmath>

PastilleIcone::PastilleIcone(QString symbole, socleva::Color fond, double taille, QWidget* parent)
    : QWidget(parent), symbole_(std::move(symbole)), fond_(std::move(fond)), taille_(taille)
{
    setFixedSize(sizeHint());
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

// Rounded up to whole pixels while the tile keeps its exact side: 28.5 gives a 29-pixel widget.
QSize PastilleIcone::sizeHint() const { return {int(std::ceil(taille_)), int(std::ceil(taille_))}; }

void PastilleIcone::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre(0, 0, taille_, taille_);
    p.fillPath(socleva::continuousRoundedRect(cadre, taille_ / 3), fond_.resolve());
    dessinerSymbole(p, symbole_, cadre.center(), taille_ * 0.44, Velmora::encre().resolve());
}
