#pragma once

#include "PravikCapture/plateforme/RaccourciGlobal.h"

#include <memory>

namespace capture {

// Ctrl+Shift+2 grabbed on the root window over a connection of its own, with
// the NumLock and CapsLock variants (the grab compares every modifier, so each
// lock state needs its own grab). Presses are read as the connection's socket
// becomes readable, on the main thread.
class RaccourciX11 final : public RaccourciGlobal {
public:
    RaccourciX11();
    ~RaccourciX11() override;
    int inscrire(std::function<void()> presse) override;

private:
    struct Connexion;
    std::unique_ptr<Connexion> c_;
};

}  // namespace capture
