#pragma once

#include <functional>

namespace pravik {

// A two-way binding of a control to a setting: how to read the value shown
// and how to write a value the user chose.
template <class T>
struct Lien {
    std::function<T()> lire;
    std::function<void(const T&)> ecrire;
};

}  // namespace pravik
