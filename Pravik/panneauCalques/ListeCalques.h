#pragma once

#include <QListView>
#include <QPointer>

#include <optional>

namespace pravik {

class ModeleCalques;

// The rows of the layers panel, all of them laid out at their full height
// (the panel's own scroll view scrolls them; only the rows in sight are
// painted). A click on a row chooses it; a click on a layer's eye shows or
// hides the layer; a row dragged up or down and dropped between two others
// moves its element there, a line marking where it will land; near an edge
// of the panel the list scrolls along.
class ListeCalques : public QListView {
    Q_OBJECT
public:
    explicit ListeCalques(ModeleCalques& modele, QWidget* parent = nullptr);

    ModeleCalques& modele() const { return modele_; }
    // The row's rectangle in the list's own coordinates.
    QRect rectLigne(int rang) const;
    // Over the eye of the layer row under the pointer: the hover hint and the
    // click there. Hidden when the pointer is over no layer row.
    QWidget* oeil() const { return oeil_; }
    // While a row is dragged: the gap (0 above the first row, n below the
    // last) where it would land.
    std::optional<int> intervalle() const { return intervalle_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void ligneTouchee(int rang);
    void oeilTouche(int rang);
    // The row `de` dropped so that it becomes row `vers`.
    void ligneGlissee(int de, int vers);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::optional<int> rangSous(QPoint point) const;
    int intervalleSous(QPoint point) const;
    void suivreSurvol(QPoint point);
    void faireSuivre(QPoint point);
    void ajusterHauteur();

    ModeleCalques& modele_;
    QWidget* oeil_;
    std::optional<int> rangOeil_;
    std::optional<int> rangPresse_;
    QPoint depart_;
    std::optional<int> intervalle_;
};

}  // namespace pravik
