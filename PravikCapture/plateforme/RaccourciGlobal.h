#pragma once

#include <QString>

#include <functional>

namespace capture {

// The system-wide capture shortcut, Ctrl+Maj+2, as the assistant sees it. The
// windowing system's side lives in one implementation (X11 here); tests put a
// fake in its place.
class RaccourciGlobal {
public:
    virtual ~RaccourciGlobal() = default;
    // Takes the shortcut for this process; `presse` then runs on the main thread
    // at every press. Returns 0, or the windowing system's error code when the
    // shortcut cannot be taken (another program holds it, no display).
    virtual int inscrire(std::function<void()> presse) = 0;
};

// The error of `inscrire` when the session has no display on which a shortcut
// can be taken (a Wayland session lets no program grab keys for itself).
inline constexpr int raccourciSansAffichage = -1;

// The shortcut as the interface names it (Qt's French key names).
inline const QString texteRaccourci = QStringLiteral("Ctrl+Maj+2");

}  // namespace capture
