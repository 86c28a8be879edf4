/*
 * Draws one symbol cell, with a background only while it is checked, and takes clicks only within
 * the capsule shape.
 */
#include "Pravik/PravikToile/colonne/BoutonTampon.h"

#include "engine/polices/Police.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QPainter>

namespace pravik {

BoutonTampon::BoutonTampon(const QString& symbole, QWidget* parent) : QAbstractButton(parent), symbole_(symbole)
{
    setCheckable(true);
    setAccessibleName(symbole);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(32);
}

void BoutonTampon::setChoisi(bool choisi)
{
    if (choisi == isChecked())
        return;
    // nextCheckState does nothing, so a click leaves the checked state alone and the choice has to
    // be set through here.
    setChecked(choisi);
    update();
}

void BoutonTampon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre(rect());
    if (isChecked()) {
        p.fillPath(socleva::capsule(cadre), socleva::Velmora::nuage().resolve());
        socleva::strokeCapsuleInside(p, cadre, socleva::Velmora::encre().resolve(), 1.5);
    }
    p.setFont(moteur::policeSymboles(15));
    p.drawText(cadre, Qt::AlignCenter, symbole_);
}

bool BoutonTampon::hitButton(const QPoint& pos) const
{
    // Tests the centre of the pixel: a click at (0, 0) is tested at (0.5, 0.5), which the rounded
    // end leaves out.
    return socleva::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

}  // namespace pravik
