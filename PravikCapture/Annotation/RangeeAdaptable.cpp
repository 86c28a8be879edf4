/*
 * Lays out two widgets in a row or a column and changes over as the width changes. Each resize
 * compares the natural width of both blocks with the new width, and disposer rebuilds the layout
 * only when the answer differs from large_.
 */
#include "PravikCapture/Annotation/RangeeAdaptable.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <algorithm>

namespace capture {

RangeeAdaptable::RangeeAdaptable(QWidget* premier, QWidget* second, int espaceLarge, int espaceEtroit,
                                 Qt::Alignment secondEtroit, QWidget* parent)
    : QWidget(parent), premier_(premier), second_(second), espaceLarge_(espaceLarge), espaceEtroit_(espaceEtroit),
      secondEtroit_(secondEtroit)
{
    premier_->setParent(this);
    second_->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    disposer(true);
}

QSize RangeeAdaptable::minimumSizeHint() const
{
    // Narrow enough to stack, and each block as narrow as it can be: the
    // window may always shrink to its own minimum.
    return {std::max(premier_->minimumSizeHint().width(), second_->minimumSizeHint().width()),
            QWidget::minimumSizeHint().height()};
}

void RangeeAdaptable::resizeEvent(QResizeEvent* evenement)
{
    // With blocks 200 and 150 wide, a gap of 20 and no margins, the row needs 370: at 370 they sit
    // side by side, at 369 they stack.
    const int largeurIdeale = premier_->sizeHint().width() + espaceLarge_ + second_->sizeHint().width();
    const int marges = contentsMargins().left() + contentsMargins().right();
    disposer(largeurIdeale + marges <= evenement->size().width());
}

void RangeeAdaptable::disposer(bool large)
{
    // large_ starts out true, so the test on layout() is what lets the constructor's first call
    // build something.
    if (layout() && large == large_)
        return;
    large_ = large;
    // A widget holds one layout at a time, so the old one goes first; the blocks survive it as
    // children of this widget.
    delete layout();
    QBoxLayout* pile = large ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    if (large) {
        pile->setSpacing(0);
        pile->addWidget(premier_, 0, Qt::AlignVCenter);
        pile->addStretch(1);
        pile->addSpacing(espaceLarge_);
        pile->addWidget(second_, 0, Qt::AlignVCenter);
    } else {
        pile->setSpacing(espaceEtroit_);
        pile->addWidget(premier_, 0, Qt::AlignLeft);
        pile->addWidget(second_, 0, secondEtroit_);
    }
    // Stacking changes the height needed, so the parent layout has to ask again.
    updateGeometry();
}

}  // namespace capture
