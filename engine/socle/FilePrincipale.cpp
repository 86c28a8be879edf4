/*
 * Gives callers one main queue through filePrincipale(): the installed one if there is any,
 * otherwise a Qt queue that posts to the application's event loop. The manual queue keeps its
 * tasks in a locked deque, so any thread may post, and they run when executerUne or executerTout
 * is called.
 */
#include "engine/socle/FilePrincipale.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <chrono>

namespace moteur {

namespace {
std::atomic<FilePrincipale*> fileInstallee{nullptr};
}

FilePrincipale& filePrincipale()
{
    static FileQt qt;
    FilePrincipale* f = fileInstallee.load();
    return f ? *f : qt;
}

void installerFilePrincipale(FilePrincipale* file) { fileInstallee.store(file); }

void FileQt::poster(std::function<void()> tache)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;  // no event loop will ever run it
    // Queued even when the caller is already on the main thread, so the task never runs inside
    // poster.
    QMetaObject::invokeMethod(app, std::move(tache), Qt::QueuedConnection);
}

bool FileQt::estPrincipal() const
{
    auto* app = QCoreApplication::instance();
    return app ? QThread::currentThread() == app->thread() : true;
}

double FileQt::maintenant() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

FileManuelle::FileManuelle() : principal_(std::this_thread::get_id()) {}

void FileManuelle::poster(std::function<void()> tache)
{
    std::lock_guard garde(verrou_);
    taches_.push_back(std::move(tache));
}

bool FileManuelle::estPrincipal() const { return std::this_thread::get_id() == principal_; }

double FileManuelle::maintenant() const
{
    // The step applies after the reading: at 5 with a step of 0.5, successive calls give 5, then
    // 5.5.
    const double t = temps_;
    temps_ += pas_;
    return t;
}

std::size_t FileManuelle::enAttente() const
{
    std::lock_guard garde(verrou_);
    return taches_.size();
}

bool FileManuelle::executerUne()
{
    std::function<void()> tache;
    {
        std::lock_guard garde(verrou_);
        if (taches_.empty())
            return false;
        tache = std::move(taches_.front());
        taches_.pop_front();
    }
    // Run with the lock released: a task that posts another would otherwise deadlock on verrou_.
    tache();
    return true;
}

std::size_t FileManuelle::executerTout()
{
    std::size_t n = 0;
    while (executerUne())
        ++n;
    return n;
}

}  // namespace moteur
