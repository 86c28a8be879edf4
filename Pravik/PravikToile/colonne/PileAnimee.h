#pragma once

#include "SoclevaUI/theme/Motion.h"

#include <QPointer>
#include <QVBoxLayout>

#include <vector>

namespace pravik {

// A vertical stack whose widgets can glide from where they show on screen to
// the places the layout gives them, so that a new set of cards slides into
// place instead of jumping there.
class PileAnimee : public QVBoxLayout {
public:
    explicit PileAnimee(QWidget* parent = nullptr);

    // Where the stack's widgets show now, top to bottom.
    std::vector<QRect> places() const;
    // Lays the stack out now and moves its widgets from `depart` (the i-th
    // widget from the i-th place; a widget without one stands at its place at
    // once) to their new places with `animation`.
    void animer(const std::vector<QRect>& depart, const socleva::Animation& animation);
    bool enMouvement() const { return progression_.isMoving(); }

    void setGeometry(const QRect& rect) override;

private:
    // Puts every gliding widget at `t` of its way (0 its start, 1 its place).
    void poser(double t);
    double progression() const { return progression_.valueOr(1.0).toDouble(); }
    std::vector<QWidget*> widgets() const;

    struct Glissement {
        QPointer<QWidget> widget;
        QRect depart;
        QRect cible;
    };
    std::vector<Glissement> glissements_;
    socleva::Transition progression_{1.0};
};

}  // namespace pravik
