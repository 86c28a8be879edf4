/*
 * Writes pixel counts for a locale and reads them back from typed text, telling text that is no
 * number from a number too large to hold.
 */
#include "Pravik/PravikToile/vues/NombrePixels.h"

#include <QRegularExpression>

#include <limits>

namespace pravik {

QString ecrirePixels(std::int64_t pixels, const QLocale& locale) { return locale.toString(qlonglong(pixels)); }

std::optional<std::int64_t> lirePixels(const QString& texte, const QLocale& locale)
{
    QString chiffres = texte;
    chiffres.removeIf([&locale](QChar c) { return c.isSpace() || QString(c) == locale.groupSeparator(); });
    bool nombre = false;
    const qlonglong valeur = locale.toLongLong(chiffres, &nombre);
    if (nombre)
        return valeur;
    // Reached also when toLongLong overflows: 99999999999999999999 matches here and gives the
    // maximum, with a leading minus the minimum; "12a" gives none.
    static const QRegularExpression entier(QStringLiteral("^([-+\u2212]?)[0-9]+$"));
    const auto trouve = entier.match(chiffres);
    if (!trouve.hasMatch())
        return std::nullopt;
    const bool negatif = !trouve.captured(1).isEmpty() && trouve.captured(1) != QStringLiteral("+");
    return negatif ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

}  // namespace pravik
