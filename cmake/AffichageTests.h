#pragma once

// Qt's texts in the messages of failed comparisons: as text, escaped, not as
// the bytes of the object. pravik_test includes this header in every test
// program; a program without Qt leaves it empty.
#if __has_include(<QString>)
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& texte, std::ostream* os) { *os << ::testing::PrintToString(texte.toStdString()); }

inline void PrintTo(const QByteArray& octets, std::ostream* os)
{
    *os << ::testing::PrintToString(octets.toStdString());
}
#endif
