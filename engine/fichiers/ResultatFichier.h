#pragma once

#include <QString>
#include <utility>
#include <variant>

namespace moteur {

// Why reading or writing a file failed. The code tells callers what kind of
// failure it is; the message is the French text shown to the user.
struct ErreurFichier {
    enum class Code {
        lectureCorrompue,   // bytes that are not a readable file of the expected kind
        lectureTropGrande,  // a file that would need more memory than is allowed
        lectureDonnees,     // a readable file whose records are wrong (the message names the field)
        ecritureInconnue,   // writing failed, for no reason worth telling apart
    };
    Code code;
    QString message;
};

// A value or the error that prevented it: the result of every operation at a
// file or decode boundary, in the manner of std::expected (not in C++20).
template <typename T>
class ResultatFichier {
public:
    ResultatFichier(T valeur) : contenu_(std::move(valeur)) {}
    ResultatFichier(ErreurFichier erreur) : contenu_(std::move(erreur)) {}

    explicit operator bool() const { return contenu_.index() == 0; }

    const T& operator*() const& { return std::get<0>(contenu_); }
    T& operator*() & { return std::get<0>(contenu_); }
    T&& operator*() && { return std::get<0>(std::move(contenu_)); }
    const T* operator->() const { return &std::get<0>(contenu_); }

    const ErreurFichier& erreur() const { return std::get<1>(contenu_); }

private:
    std::variant<T, ErreurFichier> contenu_;
};

}  // namespace moteur
