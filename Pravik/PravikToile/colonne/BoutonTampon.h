#pragma once

#include <QAbstractButton>

namespace pravik {

// One cell of the stamp grid: the symbol on a 32-high capsule, filled with
// the soft cloud colour and ringed in ink while it is the stamp shown.
class BoutonTampon : public QAbstractButton {
    Q_OBJECT
public:
    explicit BoutonTampon(const QString& symbole, QWidget* parent = nullptr);

    const QString& symbole() const { return symbole_; }
    void setChoisi(bool choisi);

    QSize sizeHint() const override { return {36, 32}; }
    QSize minimumSizeHint() const override { return {10, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override {}

private:
    QString symbole_;
};

}  // namespace pravik
