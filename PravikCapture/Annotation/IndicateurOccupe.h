#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace capture {

// The busy sign of the status line: an arc that turns while some work of the
// panel is under way (its text beside it says which).
class IndicateurOccupe : public QWidget {
    Q_OBJECT
public:
    explicit IndicateurOccupe(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QVariantAnimation tour_;
};

}  // namespace capture
