#pragma once

#include <utility>
#include <variant>

namespace moteur {

// A value, or the error E that prevented it: the result of every operation at
// a file, decode or record boundary, in the manner of std::expected (not in
// C++20). Errors are values: no exception crosses these boundaries.
template <class T, class E>
class ResultatDe {
public:
    ResultatDe(T valeur) : contenu_(std::in_place_index<0>, std::move(valeur)) {}
    ResultatDe(E erreur) : contenu_(std::in_place_index<1>, std::move(erreur)) {}

    bool ok() const { return contenu_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& operator*() const& { return std::get<0>(contenu_); }
    T& operator*() & { return std::get<0>(contenu_); }
    T&& operator*() && { return std::get<0>(std::move(contenu_)); }
    const T* operator->() const { return &std::get<0>(contenu_); }
    T* operator->() { return &std::get<0>(contenu_); }

    const E& erreur() const { return std::get<1>(contenu_); }

private:
    std::variant<T, E> contenu_;
};

}  // namespace moteur
