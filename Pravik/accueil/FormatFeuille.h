#pragma once

#include "SoclevaUI/theme/Color.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pravik {

// One sheet preset of the home window: a name, its size in pixels (with the
// text shown under the name) and the symbol and colour of its badge.
struct FormatFeuille {
    QString nom;
    QString detail;
    std::int64_t largeur = 0;
    std::int64_t hauteur = 0;
    QString symbole;
    socleva::Color fond;

    bool operator==(const FormatFeuille&) const = default;

    // The six presets, in the order the grid shows them. "Écran" follows the
    // main screen of the moment, so the list is made afresh at each call.
    static std::vector<FormatFeuille> formats();
};

// The "Écran" preset: the screen's size in points times its pixel ratio,
// truncated; 1512 × 982 points at 2 without a screen. `ecran` is the size in
// points and the ratio of the main screen, when there is one.
FormatFeuille formatEcran(std::optional<std::pair<QSizeF, double>> ecran);
FormatFeuille formatEcran();

}  // namespace pravik
