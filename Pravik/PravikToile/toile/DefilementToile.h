#pragma once

#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include "SoclevaUI/theme/Color.h"

class QScrollBar;
class QVariantAnimation;

namespace pravik {

class VueToile;

// The scroll view around one canvas: the only place where the zoom of a
// drawing is applied (0.05 to 32 times). It keeps the drawing centred when it
// is smaller than the visible area, fits it when it first gets room, refits
// it on every resize until the user picks a zoom of their own, animates its
// own zoom changes (0.25 s, ease-out) and reports every change of
// magnification to the canvas.
class DefilementToile : public QWidget {
    Q_OBJECT
public:
    static constexpr double grossissementMin = 0.05;
    static constexpr double grossissementMax = 32;

    // `fond` is painted around the sheet. The canvas becomes a child.
    DefilementToile(VueToile& toile, const socleva::Color& fond, QWidget* parent = nullptr);

    VueToile& toile() const { return toile_; }
    double grossissement() const { return grossissement_; }
    bool suitLaFenetre() const { return suitLaFenetre_; }
    // The visible part of the drawing, in drawing coordinates.
    QRectF visible() const;
    // The drawing point at the bottom left of the visible area; scrolling to
    // another keeps the drawing within the view as the scroll bars do.
    QPointF origine() const { return origine_; }
    void defilerVers(QPointF origine);
    // The visible area inside the scroll bars, in screen points.
    QSizeF tailleContenu() const;

    // Fits the drawing into the visible area (never beyond its actual size)
    // and follows the window again.
    void ajusterALaFenetre(bool anime);
    // `manuel`: the user chose this zoom, so resizes no longer refit.
    void zoomer(double z, bool anime, bool manuel);
    // A zoom of the pointer or the fingers (Ctrl+wheel, a pinch): at once,
    // within the limits, the drawing point at `point` (widget coordinates)
    // staying under it. It ends the following of the window, as any
    // magnification not made by the scroll view itself does.
    void zoomerAutour(double z, QPointF point);

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void wheelEvent(QWheelEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void mettreEnPage();
    void disposer();  // scroll bars, canvas placement
    void suivreApparence();
    void grossirAutour(double z, QPointF centre);
    void zoomChange();
    void contraindre();  // centres an axis the drawing does not fill
    void suivreBarres();
    QSizeF tailleDessin() const;

    VueToile& toile_;
    socleva::Color fond_;
    QScrollBar* barreH_;
    QScrollBar* barreV_;
    QPointer<QVariantAnimation> animation_;

    bool suitLaFenetre_ = true;
    bool zoomParNous_ = false;
    QSizeF tailleVue_;
    bool ajuste_ = false;
    double grossissement_ = 1;
    QPointF origine_;  // drawing point at the bottom-left of the visible area
    bool enDisposition_ = false;
};

}  // namespace pravik
