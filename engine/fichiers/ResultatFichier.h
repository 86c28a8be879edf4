#pragma once

#include <QString>

#include "plateforme/ResultatDe.h"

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
// file or decode boundary.
template <typename T>
using ResultatFichier = ResultatDe<T, ErreurFichier>;

}  // namespace moteur
