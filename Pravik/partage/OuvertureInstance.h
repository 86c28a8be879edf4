#pragma once

namespace pravik {

// How a program's claim to its name on the session bus turned out; the name
// keeps each program to one instance per session.
enum class OuvertureInstance {
    ouverte,      // the name is ours: this process is the running instance
    dejaOuverte,  // another process owns it
    impossible,   // no session bus: this process runs on its own, unreachable
};

}  // namespace pravik
