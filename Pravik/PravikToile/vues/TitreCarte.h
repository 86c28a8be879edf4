#pragma once

#include <QWidget>

namespace pravik {

// The title of a card: Instrument Sans 14, weight 600, in ink.
class TitreCarte : public QWidget {
public:
    explicit TitreCarte(QString texte, QWidget* parent = nullptr);

    const QString& texte() const { return texte_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString texte_;
};

}  // namespace pravik
