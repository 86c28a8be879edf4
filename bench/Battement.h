#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace banc {

// The longest time the main thread goes without turning its event loop,
// from `demarrer` on: a zero-delay timer notes every turn.
class Battement {
public:
    Battement()
    {
        QObject::connect(&minuteur_, &QTimer::timeout, [this] { noter(); });
    }
    void demarrer()
    {
        tour_.start();
        minuteur_.start(0);
    }
    // The longest gap so far, the one running now included, in milliseconds.
    double arretMax()
    {
        noter();
        return arret_;
    }

private:
    void noter()
    {
        arret_ = std::max(arret_, tour_.nsecsElapsed() / 1e6);
        tour_.restart();
    }

    QElapsedTimer tour_;
    QTimer minuteur_;
    double arret_ = 0;
};

}  // namespace banc
