#pragma once

#include "SoclevaUI/theme/Color.h"

#include <QWidget>

class QPainter;

namespace pravik {

// An icon badge: the symbol `symbole` in ink, at 0.44 of the side, on a
// rounded square of colour `fond` (corner radius a third of the side).
// Decorative: hidden from assistive technology.
class PastilleIcone : public QWidget {
public:
    PastilleIcone(QString symbole, socleva::Color fond, double taille, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Draws a badge into the square `cadre`, as the widget shows one.
    static void peindre(QPainter& p, const QRectF& cadre, const QString& symbole, const socleva::Color& fond);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString symbole_;
    socleva::Color fond_;
    double taille_;
};

}  // namespace pravik
