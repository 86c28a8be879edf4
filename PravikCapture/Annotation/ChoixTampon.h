#pragma once

#include "PravikCapture/Annotation/MenuSurBouton.h"

#include <QAbstractButton>

namespace pravik {
class Atelier;
}

namespace capture {

// The stamp-symbol picker of the tool strip: the symbol and a chevron on a
// 32-high soft capsule; clicking opens the menu of the twelve symbols.
class ChoixTampon : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChoixTampon(QWidget* parent = nullptr);

    const QString& symbole() const { return symbole_; }
    void setSymbole(const QString& symbole);

    // The twelve symbols, `actuel` ticked. Choosing one makes it the tool's
    // symbol and, when a stamp is chosen on the canvas, turns that stamp into
    // it as one undo step "Tampon".
    static MenuSurBouton::Liste menu(pravik::Atelier& atelier, const QString& actuel);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString symbole_;
};

}  // namespace capture
