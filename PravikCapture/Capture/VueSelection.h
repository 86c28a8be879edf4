#pragma once

#include "PravikCapture/Capture/ResultatSelection.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
namespace capture {

// The picker of one display: its frozen photo, dimmed, on which the user drags
// a zone or, after Space, clicks one of the visible windows; Escape cancels.
// View coordinates are the display's area moved to the origin (y down).
class VueSelection final : public QWidget {
public:
    VueSelection(QImage photo, QScreen* ecran, std::vector<FenetreVisible> fenetres, QWidget* parent = nullptr);

    // Receives the results; nothing is handed over while it is empty.
    std::function<void(const ResultatSelection&)> fini;

    // A window frame (global coordinates) in view coordinates.
    QRectF cadreDansVue(const QRect& cadre) const;
    // The frontmost listed window under a view point.
    std::optional<FenetreVisible> fenetreSous(const QPointF& p) const;
    // The pixels of the photo under a zone of the view; null when the zone lies
    // wholly outside it.
    QImage image(const QRectF& zone) const;

    bool modeFenetre() const { return modeFenetre_; }
    const std::optional<QRectF>& zone() const { return zone_; }

    // Paints over `zone` what a picker's frames paint (the veil, a label's
    // figures), so that the fonts and caches they need are ready before the
    // first capture.
    static void peindreEssai(QPainter& p, const QRect& zone);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent*) override;
    // Notes where its window's mouse events put the pointer.
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void rendre(const ResultatSelection& r);
    void rafraichirSurvol();
    // The rectangle cut out of the dimming: the hovered window or the zone.
    std::optional<QRectF> enEvidence() const;
    QString etiquette(const QRectF& r) const;
    // The frozen photo over the whole view.
    void peindrePhoto(QPainter& p) const;
    // The photo's pixels per view point.
    double densite() const;
    // The pointer's position in the view, on a whole pixel of the photo.
    QPointF pointeur(const QMouseEvent& e);

    const QImage photo_;
    const QPointer<QScreen> ecran_;
    const std::vector<FenetreVisible> fenetres_;
    std::optional<QPointF> depart_;
    std::optional<QRectF> zone_;
    bool modeFenetre_ = false;
    std::optional<FenetreVisible> survol_;
    // The position of the window's mouse event under way, in the window's
    // points, unrounded.
    std::optional<QPointF> pointeurFenetre_;
};

}  // namespace capture
