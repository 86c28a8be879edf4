/*
 * Converts object kinds to their stored names and back. The reverse search compares nomBrut over
 * tousLesGenres, so one switch serves both directions; a kind missing from the array could be
 * written but not read back.
 */
#include "engine/objets/Genre.h"

namespace moteur {

QString nomBrut(Genre genre)
{
    switch (genre) {
    case Genre::ligne: return QStringLiteral("ligne");
    case Genre::fleche: return QStringLiteral("fleche");
    case Genre::cadre: return QStringLiteral("cadre");
    case Genre::ellipse: return QStringLiteral("ellipse");
    case Genre::surligneur: return QStringLiteral("surligneur");
    case Genre::texte: return QStringLiteral("texte");
    case Genre::numero: return QStringLiteral("numero");
    case Genre::crayon: return QStringLiteral("crayon");
    case Genre::flou: return QStringLiteral("flou");
    case Genre::pixels: return QStringLiteral("pixels");
    case Genre::cache: return QStringLiteral("cache");
    case Genre::image: return QStringLiteral("image");
    }
    // Reached only by a value outside the enum's cases.
    return {};
}

std::optional<Genre> genreDepuis(const QString& nom)
{
    for (Genre g : tousLesGenres)
        if (nomBrut(g) == nom)
            return g;
    return std::nullopt;
}

}  // namespace moteur
