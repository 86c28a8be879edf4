#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace socleva {

// The continuous clock of the interface's delays (the 0.35 s hover rest, the
// toast's hold, the mascot's timers): read the time, run something later on the
// main thread. The program uses Qt's timers; tests install a ManualClock and
// move time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;  // seconds, monotonic
    // Runs `tache` once after `secondes`, unless `contexte` is destroyed first.
    virtual void after(double secondes, QObject* contexte, std::function<void()> tache) = 0;

    // The clock in force: Qt's unless a test installed another.
    static Clock& current();
    static void install(Clock* horloge);  // nullptr restores Qt's; not owned
};

class QtClock final : public Clock {
public:
    double now() const override;
    void after(double secondes, QObject* contexte, std::function<void()> tache) override;
};

// Time moves only through advance(); due tasks run in time order (ties in
// the order they were asked for).
class ManualClock final : public Clock {
public:
    double now() const override { return temps_; }
    void after(double secondes, QObject* contexte, std::function<void()> tache) override;
    void advance(double secondes);
    std::size_t pending() const { return taches_.size(); }

private:
    struct Tache {
        double echeance;
        unsigned long ordre;
        QPointer<QObject> contexte;
        std::function<void()> faire;
    };
    double temps_ = 0;
    unsigned long compteur_ = 0;
    std::vector<Tache> taches_;
};

}  // namespace socleva
