#pragma once

#include <QWidget>

class QBoxLayout;

namespace capture {

// Two blocks side by side when their natural widths fit, the second at the
// trailing edge; otherwise one above the other, the first at the leading
// edge and the second at the leading or the trailing edge. The choice follows
// the measured widths of what the blocks hold, not a fixed width.
class RangeeAdaptable : public QWidget {
public:
    RangeeAdaptable(QWidget* premier, QWidget* second, int espaceLarge, int espaceEtroit, Qt::Alignment secondEtroit,
                    QWidget* parent = nullptr);

    bool large() const { return large_; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void disposer(bool large);

    QWidget* premier_;
    QWidget* second_;
    int espaceLarge_;
    int espaceEtroit_;
    Qt::Alignment secondEtroit_;
    bool large_ = true;
};

}  // namespace capture
