#include "ButtonRow.h"

namespace socleva {

ButtonRowLayout::ButtonRowLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacingPoints);
}

ButtonRowLayout::~ButtonRowLayout()
{
    while (QLayoutItem* i = takeAt(0))
        delete i;
}

void ButtonRowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* ButtonRowLayout::itemAt(int i) const { return i >= 0 && i < items_.size() ? items_[i] : nullptr; }

QLayoutItem* ButtonRowLayout::takeAt(int i) { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }

QSize ButtonRowLayout::tailleLigne() const
{
    int l = 0, h = 0, n = 0;
    for (QLayoutItem* i : items_) {
        if (i->isEmpty())
            continue;
        l += i->sizeHint().width() + (n++ ? spacingPoints : 0);
        h = std::max(h, i->sizeHint().height());
    }
    return {l, h};
}

QSize ButtonRowLayout::tailleColonne() const
{
    int l = 0, h = 0, n = 0;
    for (QLayoutItem* i : items_) {
        if (i->isEmpty())
            continue;
        l = std::max(l, i->sizeHint().width());
        h += i->sizeHint().height() + (n++ ? spacingPoints : 0);
    }
    return {l, h};
}

bool ButtonRowLayout::fitsInRow(int largeur) const { return tailleLigne().width() <= largeur; }

QSize ButtonRowLayout::sizeHint() const { return tailleLigne(); }

// The column is the fallback when nothing fits, so it never asks for more width
// than its widest item.
QSize ButtonRowLayout::minimumSize() const { return {0, tailleLigne().height()}; }

int ButtonRowLayout::heightForWidth(int largeur) const
{
    return fitsInRow(largeur) ? tailleLigne().height() : tailleColonne().height();
}

void ButtonRowLayout::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    const bool ligne = fitsInRow(r.width());
    const int hauteur = tailleLigne().height();
    int x = r.left(), y = r.top();
    for (QLayoutItem* i : items_) {
        if (i->isEmpty())
            continue;
        const QSize s = i->sizeHint();
        if (ligne) {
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
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

void ButtonRow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int hauteur = layout()->heightForWidth(width());
    if (minimumHeight() != hauteur)
        setMinimumHeight(hauteur);
}

bool ButtonRow::isRow() const { return static_cast<ButtonRowLayout*>(layout())->fitsInRow(width()); }

}  // namespace socleva
