#pragma once

#include <QAbstractButton>
#include <QPoint>
#include <QPointF>

#include "Pravik/feuilles/SaisieTaille.h"

namespace pravik {

// One cell of the anchor grid: a 14-point disc in a 26-point square, filled
// with the accent colour when it is the chosen cell, the hairline colour
// otherwise. The whole square takes the click.
class CelluleAncrage : public QAbstractButton {
    Q_OBJECT
public:
    CelluleAncrage(int colonne, int rangee, QWidget* parent = nullptr);
    void setChoisie(bool choisie);
    bool choisie() const { return choisie_; }
    QSize sizeHint() const override { return {26, 26}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool choisie_ = false;
};

// The sheet size sheet: a new width and height for the sheet, the content kept
// at its size in pixels and placed by the anchor chosen in a 3 × 3 grid. Growing
// adds room and shrinking crops, on the sides away from the anchor.
class TailleFeuille : public SaisieTaille {
    Q_OBJECT
public:
    explicit TailleFeuille(Editeur& editeur, QWidget* parent = nullptr);

    // (column, row), each 0…2 from the top-left; the centre at first.
    static constexpr QPoint ancrageParDefaut{1, 1};
    QPoint ancrage() const { return ancrage_; }
    void choisirAncrage(int colonne, int rangee);
    // The cells, row by row from the top-left ("Position 1" to "Position 9").
    const QList<CelluleAncrage*>& cellules() const { return cellules_; }

    // The anchor as fractions of the sheet, y up: the top row is 1, the bottom row 0.
    static QPointF fractions(QPoint ancrage);
    // Changes the sheet to the fields, each limited to 1…16 000, around the
    // anchor, as one undo step "Taille de la feuille"; fits it to the window
    // and closes.
    void appliquerTailleFeuille();
    void appliquer() override { appliquerTailleFeuille(); }

private:
    QWidget* grilleAncrage();

    QPoint ancrage_ = ancrageParDefaut;
    QList<CelluleAncrage*> cellules_;
};

}  // namespace pravik
