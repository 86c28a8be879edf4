/*
 * Computes animation progress from elapsed seconds and applies it to values that move on the
 * interface clock. An Animation maps time to progress, through a spring formula or a cubic curve.
 * A Transition stores the two end values and the start time, and value() works out the current
 * value from them whenever asked. Qt's own timer drives the repaints, and its linear progress is
 * reshaped by interpolated(). Each new move or jump raises generation_, which silences the arrival
 * callbacks of earlier moves.
 */
#include "SoclevaUI/theme/Motion.h"

#include "SoclevaUI/temps/Clock.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace socleva {

// Closed forms of the damped harmonic oscillator x'' = -ω²(x-1) - 2ζωx', from
// x(0) = 0 at rest.
double Spring::value(double t) const
{
    // Undamped angular frequency. With response 0.3 and damping 0.6, w is about 20.9 and wd about
    // 16.8, so the value peaks near 1.095 after about 0.19 s before falling back to 1.
    const double w = 2 * std::numbers::pi / response, z = dampingFraction;
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        return 1 - std::exp(-z * w * t) * (std::cos(wd * t) + z * w / wd * std::sin(wd * t));
    }
    // Critical damping needs its own formula: wd or s would be zero here and the other two would
    // divide by it.
    if (z == 1)
        return 1 - std::exp(-w * t) * (1 + w * t);
    const double s = w * std::sqrt(z * z - 1), r1 = -z * w + s, r2 = -z * w - s;
    return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

// The exact derivative of value() in each of the three cases, so a change to one formula must be
// carried to the other.
double Spring::velocity(double t) const
{
    const double w = 2 * std::numbers::pi / response, z = dampingFraction;
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        return std::exp(-z * w * t) * (w * w / wd) * std::sin(wd * t);
    }
    if (z == 1)
        return w * w * t * std::exp(-w * t);
    const double s = w * std::sqrt(z * z - 1), r1 = -z * w + s, r2 = -z * w - s;
    return -(r1 * r2 * (std::exp(r1 * t) - std::exp(r2 * t))) / (r2 - r1);
}

double Spring::settlingDuration() const
{
    // Step forward until neither position nor envelope leaves the 0.1 % band again.
    const double pas = 1.0 / 240;
    double dernierHors = 0;
    // The search ends at 10 s, which caps the duration of a very slow spring. A spring can
    // re-enter the band and leave it again, so the last time outside counts, not the first time
    // inside.
    for (double t = 0; t < 10; t += pas)
        if (std::abs(1 - value(t)) > 0.001)
            dernierHors = t;
    return dernierHors + pas;
}

Animation Animation::spring(double response, double dampingFraction)
{
    Animation a;
    a.estRessort_ = true;
    a.ressort_ = {response, dampingFraction};
    // Computed once here, because the search can take some 2400 evaluations.
    a.duree_ = a.ressort_.settlingDuration();
    return a;
}

Animation Animation::easeOut(double secondes)
{
    Animation a;
    a.duree_ = secondes;
    a.controle1_ = {0, 0};  // the standard ease-out cubic (0, 0, 0.58, 1)
    return a;
}

Animation Animation::easeInOut(double secondes)
{
    Animation a;
    a.duree_ = secondes;
    a.controle1_ = {0.42, 0};  // the standard ease-in-out cubic (0.42, 0, 0.58, 1)
    return a;
}

namespace {
// One coordinate of the cubic from 0 to 1 with control coordinates c1 and c2.
double bezier(double c1, double c2, double u)
{
    const double v = 1 - u;
    return 3 * v * v * u * c1 + 3 * v * u * u * c2 + u * u * u;
}
}  // namespace

double Animation::duration() const { return duree_; }

double Animation::progress(double secondes) const
{
    // Ends a spring exactly on its target, and also keeps a zero duration from reaching the
    // division below.
    if (secondes >= duree_)
        return 1;
    if (estRessort_)
        return ressort_.value(secondes);
    const double x = secondes / duree_;
    // The cubic's x(u) is solved for u by bisection; it is monotonic.
    double bas = 0, haut = 1;
    // Forty halvings narrow u to about 1e-12. For easeOut, u = 0.5 gives x = 0.3425 and y = 0.5:
    // half the way is covered in about a third of the time.
    for (int i = 0; i < 40; ++i) {
        const double u = (bas + haut) / 2;
        (bezier(controle1_.x(), 0.58, u) < x ? bas : haut) = u;
    }
    return bezier(controle1_.y(), 1, (bas + haut) / 2);
}

void Transition::setAnimation(const Animation& animation)
{
    animation_ = animation;
    // The curve must stay linear because interpolated() already shapes the progress; another
    // easing would be applied on top of it.
    setEasingCurve(QEasingCurve::Linear);
    setDuration(std::max(1, int(std::lround(animation.duration() * 1000))));
}

Transition::Transition(const QVariant& initial, QObject* parent) : QVariantAnimation(parent)
{
    jumpTo(initial);
}

void Transition::animateTo(const QVariant& vers, const Animation& animation)
{
    // Must be read before setAnimation() and debut_ change, since value() depends on both. A move
    // interrupted halfway thus continues from where it is.
    const QVariant depuis = valueOr(vers);
    stop();
    setAnimation(animation);
    setStartValue(depuis);
    setEndValue(vers);
    depuis_ = depuis;
    vers_ = vers;
    debut_ = Clock::current().now();
    const unsigned generation = ++generation_;
    // An earlier move's callback may still fire after a newer animateTo() or jumpTo(); its
    // captured number then no longer matches, and arrived() is not emitted for it.
    Clock::current().after(animation.duration(), this, [this, generation] {
        if (generation != generation_)
            return;
        // Arrived means still, whatever the clock's rounding of the time
        // gone by: what is hidden at the arrival stays hidden.
        debut_ = -std::numeric_limits<double>::infinity();
        emit arrived();
    });
    start();
}

void Transition::jumpTo(const QVariant& valeur)
{
    ++generation_;
    stop();
    depuis_ = vers_ = valeur;
    // An infinitely old start makes isMoving() false for any duration, so value() returns vers_
    // exactly.
    debut_ = -std::numeric_limits<double>::infinity();
    setStartValue(valeur);
    setEndValue(valeur);
    emit valueChanged(valeur);
}

bool Transition::isMoving() const { return Clock::current().now() - debut_ < animation_.duration(); }

QVariant Transition::value() const
{
    if (!isMoving())
        return vers_;
    const double t = Clock::current().now() - debut_;
    // Calls the base version by name: the override would pass the progress through the curve a
    // second time.
    return QVariantAnimation::interpolated(depuis_, vers_, animation_.progress(t));
}

QVariant Transition::valueOr(const QVariant& defaut) const
{
    const QVariant v = value();
    return v.isValid() ? v : defaut;
}

QVariant Transition::interpolated(const QVariant& de, const QVariant& a, qreal progression) const
{
    // Progression is a fraction of the duration, so it is turned back into seconds for progress():
    // 0.5 of a 0.15 s animation asks for 0.075 s.
    return QVariantAnimation::interpolated(de, a, animation_.progress(progression * animation_.duration()));
}

bool Animation::operator==(const Animation& o) const
{
    return estRessort_ == o.estRessort_ && duree_ == o.duree_ && controle1_ == o.controle1_
        && ressort_.response == o.ressort_.response
        && ressort_.dampingFraction == o.ressort_.dampingFraction;
}

namespace Motion {

const Animation& snappy()
{
    static const Animation a = Animation::spring(0.3, 0.6);
    return a;
}

const Animation& bouncy()
{
    static const Animation a = Animation::spring(0.45, 0.55);
    return a;
}

const Animation& flow()
{
    static const Animation a = Animation::spring(0.7, 0.75);
    return a;
}

Animation adapt(const Animation& animation, bool reduce)
{
    // The replacement ignores the original duration and, unlike an underdamped spring, never
    // overshoots.
    return reduce ? Animation::easeOut(0.15) : animation;
}

}  // namespace Motion

}  // namespace socleva

