/*
 * Names the cards and unpacks a Cartes bit set into a vector, lowest bit first.
 */
#include "Pravik/PravikToile/outils/Cartes.h"

namespace pravik {

QString nomBrut(Carte carte)
{
    switch (carte) {
    case Carte::zone: return QStringLiteral("zone");
    case Carte::pinceau: return QStringLiteral("pinceau");
    case Carte::gomme: return QStringLiteral("gomme");
    case Carte::remplissage: return QStringLiteral("remplissage");
    case Carte::pipette: return QStringLiteral("pipette");
    case Carte::correcteur: return QStringLiteral("correcteur");
    case Carte::trait: return QStringLiteral("trait");
    case Carte::tampon: return QStringLiteral("tampon");
    case Carte::texte: return QStringLiteral("texte");
    case Carte::cache: return QStringLiteral("cache");
    case Carte::selection: return QStringLiteral("selection");
    case Carte::couleur: return QStringLiteral("couleur");
    case Carte::disposition: return QStringLiteral("disposition");
    }
    // Reached only by a value outside the enumeration, which yields a null string.
    return {};
}

std::vector<Carte> Cartes::liste() const
{
    std::vector<Carte> cartes;
    // Both ends are named here, so a card declared after disposition would be skipped. A set built
    // from {couleur, pinceau} holds bits 11 and 1, and lists pinceau first.
    for (auto rang = unsigned(Carte::zone); rang <= unsigned(Carte::disposition); ++rang)
        if (contient(Carte(rang)))
            cartes.push_back(Carte(rang));
    return cartes;
}

}  // namespace pravik
