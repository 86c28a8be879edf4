#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Motion.h"

#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <qtestsupport_core.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace socleva;

// Response is the period of the undamped spring, damping its fraction of
// critical damping: the first peak comes at half a damped period and
// overshoots by exp(-ζπ/√(1-ζ²)); then it settles.
TEST(Mouvement, RessortsSelonReponseEtAmortissement)
{
    struct Cas {
        const Animation* a;
        double reponse, amortissement;
    } cas[] = {{&Motion::snappy(), 0.3, 0.6}, {&Motion::bouncy(), 0.45, 0.55}, {&Motion::flow(), 0.7, 0.75}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.reponse);
        ASSERT_TRUE(c.a->isSpring());
        const Spring& r = c.a->ressort();
        EXPECT_EQ(r.response, c.reponse);
        EXPECT_EQ(r.dampingFraction, c.amortissement);
        const double z = c.amortissement, wd = 2 * std::numbers::pi / c.reponse * std::sqrt(1 - z * z);
        const double pic = std::numbers::pi / wd;
        EXPECT_NEAR(r.value(pic), 1 + std::exp(-z * std::numbers::pi / std::sqrt(1 - z * z)), 1e-9);
        EXPECT_NEAR(r.velocity(pic), 0, 1e-9);
        // Settled: it never leaves the 0.1 % band afterwards.
        for (double t = c.a->duration(); t < c.a->duration() + 2; t += 0.01)
            EXPECT_LT(std::abs(r.value(t) - 1), 0.001);
        EXPECT_GT(std::abs(r.value(c.a->duration() - 0.05) - 1), 0.0);
        // A transition driven by it follows the spring, overshoot included.
        Transition tr;
        tr.setStartValue(0.0);
        tr.setEndValue(100.0);
        tr.setAnimation(*c.a);
        for (int ms : {0, 50, int(pic * 1000), 300}) {
            tr.setCurrentTime(ms);
            EXPECT_NEAR(tr.currentValue().toDouble(), 100 * r.value(ms / 1000.0), 0.1) << ms;  // duration kept in whole ms
        }
        tr.setCurrentTime(tr.duration());
        EXPECT_DOUBLE_EQ(tr.currentValue().toDouble(), 100);
    }
    EXPECT_NEAR(Motion::snappy().duration(), 0.55, 0.1);
    // Critical and over-damped springs never overshoot.
    for (double z : {1.0, 1.5}) {
        const Spring s{0.4, z};
        for (double t = 0; t < 2; t += 0.01)
            EXPECT_LE(s.value(t), 1.0 + 1e-12);
        EXPECT_NEAR(s.value(3), 1, 1e-3);
    }
}

TEST(Mouvement, ReduireLeMouvement)
{
    const Animation reduite = Motion::adapt(Motion::snappy(), true);
    EXPECT_FALSE(reduite.isSpring());
    EXPECT_DOUBLE_EQ(reduite.duration(), 0.15);
    EXPECT_EQ(reduite, Animation::easeOut(0.15));
    EXPECT_EQ(Motion::adapt(Motion::bouncy(), false), Motion::bouncy());

    // Ease-out (0, 0, 0.58, 1): fast start, no overshoot, ends at 1.
    EXPECT_GT(reduite.progress(0.075), 0.6);
    EXPECT_LT(reduite.progress(0.075), 0.9);
    double avant = 0;
    for (double t = 0; t <= 0.15; t += 0.005) {
        EXPECT_GE(reduite.progress(t), avant);
        avant = reduite.progress(t);
    }
    EXPECT_DOUBLE_EQ(reduite.progress(0.15), 1);
    Transition a;
    a.setAnimation(reduite);
    EXPECT_EQ(a.duration(), 150);
}

namespace {

// Whether a transition to 1 with `animation` still moved when it said it
// arrived; `attendre` lets the time go by until it did, and tells whether it
// did.
bool bougeaitEnArrivant(const Animation& animation, const std::function<bool(const bool& arrivee)>& attendre)
{
    Transition transition(0.0);
    bool arrivee = false;
    bool bougeait = false;
    QObject::connect(&transition, &Transition::arrived, [&] {
        arrivee = true;
        bougeait = transition.isMoving();
    });
    transition.animateTo(1.0, animation);
    EXPECT_TRUE(attendre(arrivee)) << "la transition n’est jamais arrivée";
    return bougeait;
}

}  // namespace

// A transition that says it arrived stands still, whatever the clock makes of
// its length: views hide at the arrival what they faded out, so long as
// nothing moves.
TEST(Mouvement, UneTransitionArriveeNeBougePlus)
{
    // Qt's timers count whole milliseconds; the spring lasts 487.5.
    for (const Animation& animation :
         {Motion::snappy(), Motion::bouncy(), Animation::easeOut(0.0104), Animation::easeOut(0.0303)})
        EXPECT_FALSE(bougeaitEnArrivant(animation, [](const bool& arrivee) {
            return QTest::qWaitFor([&] { return arrivee; }, 60000);
        })) << animation.duration();

    // Nor are sums of seconds exact on a test's clock.
    ManualClock horloge;
    Clock::install(&horloge);
    horloge.advance(0.06);
    EXPECT_FALSE(bougeaitEnArrivant(Motion::snappy(), [&](const bool& arrivee) {
        horloge.advance(1);
        return arrivee;
    }));
    Clock::install(nullptr);
}
