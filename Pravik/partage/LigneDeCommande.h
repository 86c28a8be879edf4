#pragma once

#include <optional>

// What a program says on its command line before any window: --help and
// --version answer on the standard output and end the program, without a
// display. Read before the application object exists, which would need one.
namespace pravik::ligneDeCommande {

struct Programme {
    const char* nom;      // as typed: "pravik"
    const char* titre;    // as the desktop names it
    const char* version;
    const char* usage;    // what follows the name on the usage line; may be empty
    const char* texte;    // what the program does with what it is given
};

// The exit code when an argument asked for help or the version; nothing when
// the program is to start.
std::optional<int> repondre(int argc, char** argv, const Programme& programme);

}  // namespace pravik::ligneDeCommande
