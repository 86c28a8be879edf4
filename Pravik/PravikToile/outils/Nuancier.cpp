/*
 * Holds the fixed tables of colours and stamp symbols and tests a text against the stamps. Each
 * table is a function-local static returned by reference, so it is built at the first call and the
 * reference stays valid afterwards. The extended colours take the presets from the base table by
 * position, which ties the two orders together.
 */
#include "Pravik/PravikToile/outils/Nuancier.h"

#include <QColor>

#include <algorithm>

namespace pravik {

namespace {

// A colour given in sRGB, stored as its Display P3 equivalent.
moteur::Teinte srgb(double r, double v, double b) { return moteur::Teinte::depuis(QColor::fromRgbF(float(r), float(v), float(b))); }

}  // namespace

const std::array<moteur::Teinte, 10>& nuancier()
{
    static const std::array<moteur::Teinte, 10> liste = {
        moteur::Teinte{0.1, 0.1, 0.12, 1},  // near-black
        moteur::Teinte{1, 1, 1, 1},         // white
        srgb(0.93, 0.23, 0.24),             // red
        srgb(1, 0.6, 0.1),                  // orange
        srgb(1, 0.84, 0.1),                 // yellow
        srgb(0.2, 0.7, 0.35),               // green
        srgb(0.15, 0.45, 0.95),             // blue
        srgb(0.55, 0.3, 0.9),               // violet
        srgb(0.95, 0.45, 0.7),              // pink
        srgb(0.5, 0.32, 0.2),               // brown
    };
    return liste;
}

const std::array<moteur::Teinte, 20>& nuancierEtendu()
{
    // The lambda runs once and picks presets by index: n[9], brown, lands at position 4, just
    // before red. Reordering nuancier() therefore changes the colours shown here.
    static const std::array<moteur::Teinte, 20> liste = [] {
        const auto& n = nuancier();
        return std::array<moteur::Teinte, 20>{
            n[0],
            moteur::Teinte{0.35, 0.35, 0.36, 1},  // dark grey
            moteur::Teinte{0.65, 0.65, 0.66, 1},  // light grey
            n[1], n[9], n[2], n[3], n[4], n[5],
            srgb(0.18, 0.62, 0.56),  // teal
            n[6],
            srgb(0.08, 0.13, 0.31),  // navy
            n[7], n[8],
            srgb(0.98, 0.88, 0.88),  // pale pink
            srgb(0.98, 0.94, 0.79),  // pale yellow
            srgb(0.89, 0.95, 0.87),  // pale green
            srgb(0.88, 0.93, 0.98),  // pale blue
            srgb(0.93, 0.9, 0.96),   // pale lavender
            srgb(0.95, 0.94, 0.89),  // pale cream
        };
    }();
    return liste;
}

const std::array<QString, 12>& tampons()
{
    // The size is fixed at twelve: with fewer entries this would still compile, the rest being
    // empty strings, and estTampon would then accept an empty text.
    static const std::array<QString, 12> liste = {
        QStringLiteral(u"\u2705"),        QStringLiteral(u"\u274C"),
        QStringLiteral(u"\u2B50\uFE0F"),  QStringLiteral(u"\u2764\uFE0F"),
        QStringLiteral(u"\U0001F44D"),    QStringLiteral(u"\U0001F44E"),
        QStringLiteral(u"\u26A0\uFE0F"),  QStringLiteral(u"\u2753"),
        QStringLiteral(u"\U0001F4A1"),    QStringLiteral(u"\U0001F525"),
        QStringLiteral(u"\U0001F389"),    QStringLiteral(u"\U0001F4CC"),
    };
    return liste;
}

bool estTampon(const QString& texte)
{
    const auto& liste = tampons();
    // Compares whole strings, so two stamps in a row or a stamp followed by a space do not match.
    return std::find(liste.begin(), liste.end(), texte) != liste.end();
}

}  // namespace pravik
