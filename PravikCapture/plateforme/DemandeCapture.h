#pragma once

#include "Pravik/partage/OuvertureInstance.h"

#include <functional>

namespace capture {

// The channel through which other programs (the main application, a second
// launch of the assistant) ask the running assistant for a capture. It also
// keeps the assistant to one instance: whoever holds the channel is the one.
class DemandeCapture {
public:

    virtual ~DemandeCapture() = default;
    virtual pravik::OuvertureInstance ouvrir() = 0;
    // What to run for each request received (main thread).
    virtual void ecouter(std::function<void()> capturer) = 0;
    // Asks the instance that holds the channel for a capture; false when it
    // cannot be reached.
    virtual bool transmettre() = 0;
};

}  // namespace capture
