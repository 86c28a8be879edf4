/*
 * Supplies delays and the time through a replaceable global pointer, with a Qt-based clock as the
 * fallback. The manual clock queues tasks with their due times and runs them inside advance(), on
 * the caller's stack.
 */
#include "SoclevaUI/temps/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace socleva {

namespace {
Clock* installee = nullptr;
}

Clock& Clock::current()
{
    static QtClock qt;
    return installee ? *installee : qt;
}

void Clock::install(Clock* horloge) { installee = horloge; }

double QtClock::now() const
{
    static QElapsedTimer depart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return depart.nsecsElapsed() / 1e9;
}

void QtClock::after(double secondes, QObject* contexte, std::function<void()> tache)
{
    // Rounded to whole milliseconds, so 0.35 s gives 350; Qt's default coarse timer could be about
    // 5 % off.
    QTimer::singleShot(std::chrono::milliseconds(std::lround(secondes * 1000)), Qt::PreciseTimer, contexte,
                       std::move(tache));
}

void ManualClock::after(double secondes, QObject* contexte, std::function<void()> tache)
{
    taches_.push_back({temps_ + secondes, compteur_++, contexte, std::move(tache)});
}

void ManualClock::advance(double secondes)
{
    const double fin = temps_ + secondes;
    for (;;) {
        auto prochaine = std::min_element(taches_.begin(), taches_.end(), [](const Tache& a, const Tache& b) {
            return a.echeance < b.echeance || (a.echeance == b.echeance && a.ordre < b.ordre);
        });
        // The margin absorbs rounding in summed doubles, such as 0.1 + 0.2 against 0.3.
        if (prochaine == taches_.end() || prochaine->echeance > fin + 1e-12)
            break;
        // Taken out before it runs, because the task may call after() and reallocate taches_. What
        // it adds runs in this same advance if due by fin.
        Tache t = std::move(*prochaine);
        taches_.erase(prochaine);
        temps_ = std::max(temps_, t.echeance);
        if (t.contexte)
            t.faire();
    }
    temps_ = fin;
}

}  // namespace socleva
