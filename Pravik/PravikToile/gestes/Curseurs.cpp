/*
 * Makes the brush cursor by drawing a ring into a transparent pixmap, or falls back to the stock
 * crosshair. The ring is laid out in points, and only the pixmap's size depends on the screen.
 */
#include "Pravik/PravikToile/gestes/Curseurs.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace pravik {

namespace {

constexpr double anneauMin = 6;    // below: the crosshair
constexpr double anneauMax = 256;  // the largest ring
constexpr double marge = 4;        // the image is this much larger than the ring

}  // namespace

void tracerCurseurPinceau(QPainter& peintre, double r)
{
    // The 2-point white pen spills 1 point past this square, which the image's 4-point margin
    // leaves room for.
    const QRectF ovale(2, 2, r, r);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setBrush(Qt::NoBrush);
    peintre.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9f), 2));
    peintre.drawEllipse(ovale);
    peintre.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.8f), 1));
    peintre.drawEllipse(ovale);
}

QCursor curseurPinceau(double diametre, double dpr)
{
    if (!(diametre >= anneauMin))  // NaN too
        return QCursor(Qt::CrossCursor);
    const double r = std::min(diametre, anneauMax);
    const double c = r + marge;
    // Rounded up so that a fractional size isn't cut: 24.5 points at ratio 1 take 25 pixels.
    const int cote = int(std::ceil(c * dpr));
    QPixmap image(cote, cote);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        // Scoped so that painting has ended before the pixmap goes into the cursor.
        QPainter peintre(&image);
        tracerCurseurPinceau(peintre, r);
    }
    // In points, not pixels: a ring of 20 has its centre at 2 + 10 = 12, half of 24.
    const int centre = int(std::lround(c / 2));
    return QCursor(image, centre, centre);
}

}  // namespace pravik
