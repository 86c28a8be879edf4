#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace pravik {

// Runs the event loop until `condition` holds, for at most `secondes`;
// whether it holds in the end.
inline bool attendreQue(const std::function<bool()>& condition, int secondes = 20)
{
    QDeadlineTimer limite(secondes * 1000);
    while (!condition() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

}  // namespace pravik
