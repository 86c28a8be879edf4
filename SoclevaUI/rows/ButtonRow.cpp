/*
 * Arranges items in a row, or in a column when the row is too wide. One measuring method, taille,
 * serves the fit test, the size hints and the placement, so they agree on when the switch happens.
 * ButtonRow wraps the layout in a widget and turns its height for the current width into a minimum
 * height.
 */
#include "SoclevaUI/rows/ButtonRow.h"

namespace socleva {

ButtonRowLayout::ButtonRowLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacingPoints);
}

ButtonRowLayout::~ButtonRowLayout()
{
    // The layout owns its items; takeAt(0) gives null once the list is empty, which ends the loop.
    while (QLayoutItem* i = takeAt(0))
        delete i;
}

void ButtonRowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* ButtonRowLayout::itemAt(int i) const { return i >= 0 && i < items_.size() ? items_[i] : nullptr; }

QLayoutItem* ButtonRowLayout::takeAt(int i) { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }

// Counted as a row; a column is the same count on transposed sizes.
QSize ButtonRowLayout::taille(Qt::Orientation sens) const
{
    // Items of 60 × 24 and 80 × 30 measure 60 + 8 + 80 = 148 by 30 as a row. As a column, the
    // transposed sizes add up to 24 + 8 + 30 = 62, and the result is turned back into 80 × 62.
    const bool colonne = sens == Qt::Vertical;
    int le = 0, travers = 0, n = 0;
    for (QLayoutItem* i : items_) {
        // Items of hidden widgets count as empty: they take neither room nor spacing, here and in
        // setGeometry.
        if (i->isEmpty())
            continue;
        const QSize s = colonne ? i->sizeHint().transposed() : i->sizeHint();
        le += s.width() + (n++ ? spacingPoints : 0);
        travers = std::max(travers, s.height());
    }
    return colonne ? QSize(travers, le) : QSize(le, travers);
}

bool ButtonRowLayout::fitsInRow(int largeur) const { return taille(Qt::Horizontal).width() <= largeur; }

QSize ButtonRowLayout::sizeHint() const { return taille(Qt::Horizontal); }

// The column is the fallback when nothing fits, so it never asks for more width
// than its widest item.
QSize ButtonRowLayout::minimumSize() const { return {0, taille(Qt::Horizontal).height()}; }

int ButtonRowLayout::heightForWidth(int largeur) const
{
    return fitsInRow(largeur) ? taille(Qt::Horizontal).height() : taille(Qt::Vertical).height();
}

void ButtonRowLayout::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    const bool ligne = fitsInRow(r.width());
    const int hauteur = taille(Qt::Horizontal).height();
    int x = r.left(), y = r.top();
    for (QLayoutItem* i : items_) {
        if (i->isEmpty())
            continue;
        const QSize s = i->sizeHint();
        if (ligne) {
            // Centred on the tallest item: 24 high in a row of 30 starts 3 below the top.
            i->setGeometry(QRect(QPoint(x, r.top() + (hauteur - s.height()) / 2), s));
            x += s.width() + spacingPoints;
        } else {
            i->setGeometry(QRect(QPoint(r.left(), y), s));
            y += s.height() + spacingPoints;
        }
    }
}

ButtonRow::ButtonRow(const QList<QWidget*>& contenu, QWidget* parent) : QWidget(parent)
{
    auto* l = new ButtonRowLayout(this);
    for (QWidget* w : contenu)
        l->addWidget(w);
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag, a parent layout would not ask the widget for its height at a given width.
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

void ButtonRow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int hauteur = layout()->heightForWidth(width());
    // Changing the minimum height can make the parent lay out again, so it is done only when the
    // value differs.
    if (minimumHeight() != hauteur)
        setMinimumHeight(hauteur);
}

// The cast holds because the constructor installs a ButtonRowLayout; another layout must not
// replace it.
bool ButtonRow::isRow() const { return static_cast<ButtonRowLayout*>(layout())->fitsInRow(width()); }

}  // namespace socleva
