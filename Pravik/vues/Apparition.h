#pragma once

#include "theme/Motion.h"

#include <QGraphicsEffect>
#include <QPointer>

// Shows and hides a widget with a fade combined with a scale from 0.85,
// anchored at its top centre. The widget leaves the layout once faded out.
class Apparition : public QGraphicsEffect {
public:
    explicit Apparition(QWidget* cible);

    // Animates towards shown or hidden with `animation`; a widget already in
    // that state is left as it is.
    void montrer(bool visible, const socleva::Animation& animation);
    bool visible() const { return visible_; }
    // 0 hidden → 1 shown.
    double progression() const;

protected:
    void draw(QPainter* p) override;

private:
    void terminer();

    QPointer<QWidget> cible_;
    bool visible_ = true;
    socleva::Transition transition_;
};
