#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace moteur {

// The main queue as the engine sees it: post a task to run later on the main
// thread, ask whether the caller is on the main thread, read a monotonic clock
// in seconds. The program uses the Qt event loop; tests install a manual queue
// with a fake clock so that time slices can be checked exactly.
class FilePrincipale {
public:
    virtual ~FilePrincipale() = default;
    virtual void poster(std::function<void()> tache) = 0;
    virtual bool estPrincipal() const = 0;
    virtual double maintenant() const = 0;
};

// The queue in force: the Qt one unless a test installed another.
FilePrincipale& filePrincipale();
// Installs `file` (nullptr restores the Qt queue). Not owned.
void installerFilePrincipale(FilePrincipale* file);

// Qt's event loop of the application's main thread and a steady clock.
class FileQt final : public FilePrincipale {
public:
    void poster(std::function<void()> tache) override;
    bool estPrincipal() const override;
    double maintenant() const override;
};

// A queue that runs only when told to, on the thread that made it (the "main"
// thread of the test), and a clock that moves only when told to, optionally by
// a fixed step at every reading.
class FileManuelle final : public FilePrincipale {
public:
    FileManuelle();
    void poster(std::function<void()> tache) override;
    bool estPrincipal() const override;
    double maintenant() const override;

    std::size_t enAttente() const;
    bool executerUne();        // runs the oldest task; false when none
    std::size_t executerTout(); // runs until empty, including tasks posted meanwhile
    void avancer(double secondes) { temps_ += secondes; }
    void pasParLecture(double secondes) { pas_ = secondes; }

private:
    std::thread::id principal_;
    mutable std::mutex verrou_;
    std::deque<std::function<void()>> taches_;
    mutable double temps_ = 0;
    double pas_ = 0;
};

}  // namespace moteur
