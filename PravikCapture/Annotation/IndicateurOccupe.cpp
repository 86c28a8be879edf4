/*
 * Draws a faint ring with a brighter arc whose start angle follows a looping animation, each new
 * value asking for a repaint. The animation is tied to the widget's visibility, so showing or
 * hiding the widget is all the control it needs.
 */
#include "PravikCapture/Annotation/IndicateurOccupe.h"

#include <QPainter>

#include "SoclevaVelmora/style/Velmora.h"

namespace capture {

IndicateurOccupe::IndicateurOccupe(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("En cours"));
    tour_.setStartValue(0.0);
    tour_.setEndValue(360.0);
    tour_.setDuration(900);
    // -1 repeats until stop() is called.
    tour_.setLoopCount(-1);
    connect(&tour_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void IndicateurOccupe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor couleur = socleva::Velmora::ardoise().resolve();
    const QRectF cercle = QRectF(rect()).adjusted(2, 2, -2, -2);
    QColor piste = couleur;
    piste.setAlphaF(0.25);
    p.setPen(QPen(piste, 2));
    p.drawEllipse(cercle);
    // The minus sign makes the arc turn clockwise: at 90 degrees it starts at -1440 and spans
    // 1600, that is 100 degrees.
    p.setPen(QPen(couleur, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt's angles count in sixteenths of a degree, counter-clockwise.
    p.drawArc(cercle, int(-tour_.currentValue().toDouble() * 16), 100 * 16);
}

void IndicateurOccupe::showEvent(QShowEvent*) { tour_.start(); }

void IndicateurOccupe::hideEvent(QHideEvent*) { tour_.stop(); }

}  // namespace capture
