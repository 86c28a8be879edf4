#pragma once

#include <QPointF>
#include <QVariantAnimation>

#include <limits>

namespace socleva {

// A damped spring from rest at 0 towards 1, given as the interface describes
// it: `response`, the period of the undamped oscillation in seconds, and
// `dampingFraction` (1 is critical damping, below 1 it overshoots).
struct Spring {
    double response = 0.5;
    double dampingFraction = 0.825;

    double value(double secondes) const;
    double velocity(double secondes) const;
    // Time after which the motion stays within 0.1 % of the target.
    double settlingDuration() const;
};

// An interface animation: a spring, or a plain curve of fixed duration.
class Animation {
public:
    static Animation spring(double response, double dampingFraction);
    static Animation easeOut(double secondes);
    static Animation easeInOut(double secondes);

    bool isSpring() const { return estRessort_; }
    const Spring& ressort() const { return ressort_; }
    double duration() const;  // seconds
    // Progress (0 → 1; a spring may pass 1 and come back) after `secondes`.
    double progress(double secondes) const;

    bool operator==(const Animation&) const;

private:
    bool estRessort_ = false;
    Spring ressort_;
    double duree_ = 0;
    QPointF controle1_;  // first control point of a timed curve
};

// A QVariantAnimation moved by an interface animation. (A spring cannot be a
// QEasingCurve: custom curves take no parameters, and Qt 6.4's spline curves
// corrupt memory with many segments; so the progress is remapped here.)
//
// The value on screen is read on the interface clock (Clock::current()), so
// that a test's manual clock moves animations as it moves timers; Qt's
// animation timer only asks for repaints (valueChanged) while it moves.
class Transition : public QVariantAnimation {
    Q_OBJECT
public:
    explicit Transition(QObject* parent = nullptr) : QVariantAnimation(parent) {}
    // Rests at `initial` until it is first moved: the first animation starts
    // from it, as every later one starts from the value on screen.
    explicit Transition(const QVariant& initial, QObject* parent = nullptr);
    void setAnimation(const Animation& animation);
    const Animation& animation() const { return animation_; }
    // Moves from the value on screen (or from `vers` when it has none) to
    // `vers` with `animation`.
    void animateTo(const QVariant& vers, const Animation& animation);
    // Stands at `valeur` at once, stopping any animation.
    void jumpTo(const QVariant& valeur);
    // The value on screen now; invalid when it was never given one.
    QVariant value() const;
    // Whether the last animation has not yet reached its end.
    bool isMoving() const;
    // The value now, or `defaut` when it has none.
    QVariant valueOr(const QVariant& defaut) const;

signals:
    // The last animation reached its end (on the interface clock).
    void arrived();

protected:
    QVariant interpolated(const QVariant& de, const QVariant& a, qreal progression) const override;

private:
    Animation animation_ = Animation::easeOut(0.15);
    QVariant depuis_;
    QVariant vers_;
    double debut_ = -std::numeric_limits<double>::infinity();  // interface clock, seconds
    unsigned generation_ = 0;
};

namespace Motion {
const Animation& snappy();  // response 0.3, damping 0.6
const Animation& bouncy();  // response 0.45, damping 0.55
const Animation& flow();    // response 0.7, damping 0.75
// With reduce motion, every animation becomes a 0.15 s ease-out.
Animation adapt(const Animation& animation, bool reduce);
}  // namespace Motion

}  // namespace socleva
