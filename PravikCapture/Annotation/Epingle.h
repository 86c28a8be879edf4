#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

#include "SoclevaUI/bureau/FenetreArrondie.h"

class QAbstractButton;

namespace capture {
class VueEpingle;

// A pinned capture: a small borderless window that shows only the image and
// stays above ordinary windows on every desktop, without taking the focus. It
// moves when dragged anywhere, resizes from its edges with the capture's
// proportions kept, and closes on a double click or with the close button
// that shows while the pointer is over it. Pins are independent of the panel
// they came from and end with the assistant.
class Epingle : public QWidget {
    Q_OBJECT
public:
    // Pins `image` (pixels; `echelle` pixels per point) in the top right
    // corner of the screen's free area, at most half of it and never larger
    // than the capture was on screen.
    static Epingle& epingler(const QImage& image, double echelle);
    // Where that pin goes, in screen points (y down); without a screen, at
    // the origin and at the capture's size.
    static QRectF cadre(QSize pixels, double echelle, const std::optional<QRectF>& visible);

    // Every open pin, oldest first; this list owns them.
    static const std::vector<Epingle*>& ouvertes();

    VueEpingle& vue() const { return *vue_; }
    QAbstractButton& boutonFermer() const;
    // Closes the pin and takes it out of the list (deleted later: this may run
    // inside one of its own events).
    void fermer();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    Epingle(const QImage& image, const QRectF& cadre);

    VueEpingle* vue_;
    socleva::FenetreArrondie forme_;
};

// What a pin shows: the image filling it with its proportions kept, in
// rounded corners, and the close button in the top right corner while the
// pointer is over it. It moves and resizes the window it is in when dragged,
// and closes it on a double click when that window is a pin.
class VueEpingle : public QWidget {
    Q_OBJECT
public:
    // `image` tagged with its colour space is shown in sRGB.
    explicit VueEpingle(const QImage& image, QWidget* parent = nullptr);

    QAbstractButton& boutonFermer() const { return *fermer_; }
    // Closes the pin showing this view; nothing when it is in no pin.
    void fermerFenetre();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* evenement) override;

private:
    // The edges under `point` (Qt::Edge flags) within the resize band.
    Qt::Edges bords(QPoint point) const;
    // The window's geometry for a resize from `bords` by `delta`, proportions kept.
    QRect redimensionne(Qt::Edges bords, QPoint delta) const;

    QImage image_;  // sRGB, for the screen
    double proportion_;  // width / height
    QAbstractButton* fermer_;

    enum class Geste { aucun, pression, deplacement, redimensionnement };
    Geste geste_ = Geste::aucun;
    Qt::Edges bordsGeste_;
    QPoint departPointeur_;  // global
    QRect departCadre_;
};

}  // namespace capture
