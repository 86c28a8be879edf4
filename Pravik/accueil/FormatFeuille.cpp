/*
 * Builds the presets offered for a new sheet. Each one goes through fixe, which writes the detail
 * text from the same two numbers it stores as the size, so the two agree. The screen preset is
 * computed from the primary screen at the time of the call, while the others have constant sizes.
 */
#include "Pravik/accueil/FormatFeuille.h"

#include "Pravik/PravikToile/vues/Theme.h"

#include <QGuiApplication>
#include <QScreen>

namespace pravik {

namespace {

FormatFeuille fixe(const char* nom, std::int64_t largeur, std::int64_t hauteur, const char* symbole,
                   const socleva::Color& fond)
{
    return {QString::fromUtf8(nom), QStringLiteral("%1 × %2").arg(largeur).arg(hauteur), largeur, hauteur,
            QString::fromLatin1(symbole), fond};
}

}  // namespace

FormatFeuille formatEcran(std::optional<std::pair<QSizeF, double>> ecran)
{
    const auto [points, echelle] = ecran.value_or(std::pair{QSizeF(1512, 982), 2.0});
    // The cast drops the fraction: 1512 × 982 at 2 gives 3024 × 1964, and 1707 points at 1.5 give
    // 2560, not 2560.5.
    const auto largeur = std::int64_t(points.width() * echelle);
    const auto hauteur = std::int64_t(points.height() * echelle);
    return fixe("Écran", largeur, hauteur, "display", Theme::fondPastelBleu());
}

FormatFeuille formatEcran()
{
    const QScreen* ecran = QGuiApplication::primaryScreen();
    if (!ecran)
        return formatEcran(std::nullopt);
    return formatEcran(std::pair{QSizeF(ecran->geometry().size()), ecran->devicePixelRatio()});
}

std::vector<FormatFeuille> FormatFeuille::formats()
{
    return {formatEcran(),
            fixe("Paysage", 1920, 1080, "rectangle", Theme::fondPastelVert()),
            fixe("Portrait", 1080, 1920, "rectangle.portrait", Theme::fondPastelLavande()),
            fixe("Carré", 2048, 2048, "square", Theme::fondPastelPeche()),
            fixe("A4", 2480, 3508, "doc", Theme::fondPastelGris()),
            fixe("Réseaux sociaux", 1080, 1350, "photo", Theme::fondPastelRose())};
}

}  // namespace pravik
