/*
 * Converts backgrounds to names and back, the reverse searching through nomBrut() so each name is
 * spelled once.
 */
#include "engine/modele/Fond.h"

namespace moteur {

QString nomBrut(Fond fond) { return fond == Fond::blanc ? QStringLiteral("blanc") : QStringLiteral("transparent"); }

std::optional<Fond> fondDepuis(const QString& nom)
{
    for (Fond f : {Fond::blanc, Fond::transparent})
        if (nomBrut(f) == nom)
            return f;
    return std::nullopt;
}

}  // namespace moteur
