#pragma once

#include "PravikCapture/Texte/Reconnaisseur.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

// A recogniser that reads the lines it was given, and can be held in the
// middle of a reading until the test lets it go.
class ReconnaisseurFactice final : public capture::Reconnaisseur {
public:
    std::vector<capture::LigneLue> lire(const QImage&) override
    {
        ++lectures;
        std::unique_lock garde(verrou_);
        libere_.wait(garde, [this] { return libre_; });
        return lignes;
    }
    void retenir()
    {
        const std::lock_guard garde(verrou_);
        libre_ = false;
    }
    void liberer()
    {
        {
            const std::lock_guard garde(verrou_);
            libre_ = true;
        }
        libere_.notify_all();
    }

    std::vector<capture::LigneLue> lignes;
    std::atomic<int> lectures{0};

private:
    std::mutex verrou_;
    std::condition_variable libere_;
    bool libre_ = true;
};
