#pragma once

#include "Pravik/PravikToile/outils/Outil.h"
#include "SoclevaUI/theme/Motion.h"

#include <QAbstractButton>

namespace pravik {

// A tool's button: its symbol on a capsule of `largeur` × `hauteur`, filled
// with the action colour and grown to 1.04 while the tool is active (no
// growth with reduce motion). Its hint gives the tool's name, help sentence and
// shortcut letter. The caller says whether the tool is active; clicking only
// emits clicked().
//
// The widget keeps a margin of `marge` around the capsule so that the grown
// capsule is not cut off; place it by its capsule (cadreCapsule).
class BoutonOutil : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int marge = 1;

    BoutonOutil(pravik::Outil outil, bool actif, double largeur, double hauteur, QWidget* parent = nullptr);

    pravik::Outil outil() const { return outil_; }
    bool actif() const { return isChecked(); }
    void setActif(bool actif);
    // The capsule in the widget's coordinates, at rest.
    QRectF cadreCapsule() const { return {marge, marge, largeur_, hauteur_}; }
    // Progress of the active look, 0 → 1, and the capsule's scale now.
    double progression() const;
    double echelle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override {}

private:
    pravik::Outil outil_;
    double largeur_;
    double hauteur_;
    socleva::Transition actif_;
};

}  // namespace pravik
