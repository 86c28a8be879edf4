#pragma once

#include <QLayout>
#include <QWidget>

namespace socleva {

// Lays its items side by side (centred vertically, 8 points apart) when their
// ideal widths fit the width given, else one under the other (aligned to the
// leading edge, 8 points apart).
class ButtonRowLayout : public QLayout {
public:
    explicit ButtonRowLayout(QWidget* parent = nullptr);
    ~ButtonRowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    void setGeometry(const QRect& r) override;

    // Whether a width fits the items on one line.
    bool fitsInRow(int largeur) const;
    static constexpr int spacingPoints = 8;

private:
    // The items' ideal sizes side by side (horizontal) or one under the other.
    QSize taille(Qt::Orientation sens) const;
    QList<QLayoutItem*> items_;
};

// A group of buttons that switches from a row to a column when narrow.
class ButtonRow : public QWidget {
public:
    explicit ButtonRow(const QList<QWidget*>& contenu, QWidget* parent = nullptr);
    bool isRow() const;

protected:
    // Parents that lay out by size hints get the column's height when narrow.
    void resizeEvent(QResizeEvent*) override;
};

}  // namespace socleva
