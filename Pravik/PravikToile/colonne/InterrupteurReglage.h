#pragma once

#include "Pravik/PravikToile/colonne/Lien.h"

#include <QAbstractButton>
#include <QWidget>

namespace pravik {

// A small on/off switch: a capsule track, filled with the action colour when
// on, and a white knob at the trailing end when on, the leading end when off.
class Interrupteur : public QAbstractButton {
    Q_OBJECT
public:
    explicit Interrupteur(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {32, 18}; }

protected:
    void paintEvent(QPaintEvent*) override;
};

// A switch row: the label at the leading edge, the switch at the trailing
// edge (the label is also the switch's accessible name). A click writes the
// new state at once.
class InterrupteurReglage : public QWidget {
    Q_OBJECT
public:
    InterrupteurReglage(const QString& libelle, Lien<bool> lien, QWidget* parent = nullptr);

    void rafraichir();

    const QString& libelle() const { return libelle_; }
    Interrupteur* interrupteur() const { return interrupteur_; }

private:
    QString libelle_;
    Lien<bool> lien_;
    Interrupteur* interrupteur_;
};

}  // namespace pravik
