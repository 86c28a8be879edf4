#pragma once

#include <QFunctionPointer>

namespace moteur {

// A part of the program kept in a module of its own, so that its libraries are
// read on first use rather than when the program starts. The module is found
// installed, at `installe` from the program's folder, or else where the build
// put it, `construction`. Returns its entry `entree`, or nullptr when it
// cannot be read: said once in the log as "<quoi> indisponible". Each caller
// keeps the entry it gets, so that the module is looked for once per process.
QFunctionPointer entreeDeModule(const char* installe, const char* construction, const char* entree, const char* quoi);

}  // namespace moteur
