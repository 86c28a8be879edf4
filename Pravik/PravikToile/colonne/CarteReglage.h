#pragma once

#include <QWidget>

class QVBoxLayout;

namespace pravik {

// A card of the settings column: its title (and an optional accessory at the
// trailing edge) above its content items, one under the other 12 points
// apart, inside margins of 16 × 14, on the white card look of radius 20. It
// takes the full width given.
class CarteReglage : public QWidget {
    Q_OBJECT
public:
    explicit CarteReglage(const QString& titre, QWidget* accessoire = nullptr, QWidget* parent = nullptr);

    const QString& titre() const { return titre_; }
    void ajouter(QWidget* element);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString titre_;
    QVBoxLayout* pile_;
};

}  // namespace pravik
