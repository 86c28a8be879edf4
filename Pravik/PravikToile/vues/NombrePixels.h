#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace pravik {

// A number of pixels as every field writes it: with the digit grouping of
// the locale, the program's own unless told ("4 000" in French, with a
// narrow no-break space).
QString ecrirePixels(std::int64_t pixels, const QLocale& locale = QLocale());

// A number of pixels typed in a field. Its digit groups may be set apart by
// any space (plain, no-break, narrow no-break) or by the locale's separator:
// "4000", "4 000" and "4 000" all read 4000. Digits past what an integer
// holds still make a number, the largest (or the smallest) one. None when
// the text is no whole number.
std::optional<std::int64_t> lirePixels(const QString& texte, const QLocale& locale = QLocale());

}  // namespace pravik
