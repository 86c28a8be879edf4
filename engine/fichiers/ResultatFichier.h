#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

#include "engine/socle/ResultatDe.h"

namespace moteur {

// Why reading or writing a file failed. The code tells callers what kind of
// failure it is; the message is the French text shown to the user.
struct ErreurFichier {
    enum class Code {
        lectureCorrompue,   // bytes that are not a readable file of the expected kind
        lectureTropGrande,  // a file that would need more memory than is allowed
        lectureDonnees,     // a readable file whose records are wrong (the message names the field)
        ecritureInconnue,   // writing failed, for no reason worth telling apart
        lectureImpossible,  // the system refused the reading: missing, forbidden, not a plain file
    };
    Code code;
    QString message;
};

// Numbers in error messages, written the French way: "65 535", and a count
// of pixels in millions with one decimal, "268,4".
inline QString enFrancais(std::int64_t n) { return QLocale(QLocale::French).toString(qlonglong(n)); }
// A size of a file for a message: "512 Mo", "2 Go", "1,06 Go".
inline QString enOctets(std::int64_t n)
{
    const QLocale francais(QLocale::French);
    if (n >= std::int64_t(1) << 30)
        return francais.toString(double(n) / double(1 << 30), 'g', 3) + QStringLiteral("\u00a0Go");
    if (n >= std::int64_t(1) << 20)
        return francais.toString(double(n) / double(1 << 20), 'g', 3) + QStringLiteral("\u00a0Mo");
    return francais.toString(double(n) / 1024.0, 'g', 3) + QStringLiteral("\u00a0ko");
}
inline QString millionsEnFrancais(std::int64_t n)
{
    return QLocale(QLocale::French).toString(double(n) / 1e6, 'f', 1);
}

// A value or the error that prevented it: the result of every operation at a
// file or decode boundary.
template <typename T>
using ResultatFichier = ResultatDe<T, ErreurFichier>;

}  // namespace moteur
