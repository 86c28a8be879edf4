#pragma once

#include "SoclevaUI/theme/Motion.h"

#include <QGraphicsEffect>
#include <QPointer>

namespace pravik {

// Shows and hides a widget with a fade combined with a scale from
// `echelleDepart` (0.85 unless said), anchored at its top centre or at its
// centre. The widget leaves the layout once faded out.
class Apparition : public QGraphicsEffect {
public:
    enum class Ancre { hautCentre, centre };
    explicit Apparition(QWidget* cible, double echelleDepart = 0.85, Ancre ancre = Ancre::hautCentre);

    // Animates towards shown or hidden with `animation`; a widget already in
    // that state is left as it is.
    void montrer(bool visible, const socleva::Animation& animation);
    // Stands hidden at once, yet keeps the widget's place in the layout, so
    // that it can then appear where it stands.
    void masquerSurPlace();
    bool visible() const { return visible_; }
    // 0 hidden → 1 shown.
    double progression() const;

protected:
    void draw(QPainter* p) override;

private:
    void terminer();

    QPointer<QWidget> cible_;
    double echelleDepart_;
    Ancre ancre_;
    bool visible_ = true;
    socleva::Transition transition_;
};

}  // namespace pravik
