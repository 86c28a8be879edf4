/*
 * Converts adjustment sheets to their raw names and back.
 */
#include "Pravik/PravikToile/outils/Outil.h"

namespace pravik {

QString nomBrut(FeuilleReglage feuille)
{
    switch (feuille) {
    case FeuilleReglage::tailleImage: return QStringLiteral("tailleImage");
    case FeuilleReglage::tailleFeuille: return QStringLiteral("tailleFeuille");
    case FeuilleReglage::lumiere: return QStringLiteral("lumiere");
    }
    return {};
}

std::optional<FeuilleReglage> feuilleDepuis(const QString& nom)
{
    // Searches through nomBrut, so both directions share one spelling, case included. A new sheet
    // must join this list to be found.
    for (FeuilleReglage f : {FeuilleReglage::tailleImage, FeuilleReglage::tailleFeuille, FeuilleReglage::lumiere})
        if (nomBrut(f) == nom)
            return f;
    return std::nullopt;
}

}  // namespace pravik
