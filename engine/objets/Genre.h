#pragma once

#include <QString>
#include <array>
#include <optional>

namespace moteur {

// The twelve kinds of vector object. The raw name of each case is the one
// written in documents.
enum class Genre { ligne, fleche, cadre, ellipse, surligneur, texte, numero, crayon, flou, pixels, cache, image };

inline constexpr std::array<Genre, 12> tousLesGenres = {
    Genre::ligne, Genre::fleche, Genre::cadre, Genre::ellipse, Genre::surligneur, Genre::texte,
    Genre::numero, Genre::crayon, Genre::flou, Genre::pixels, Genre::cache, Genre::image};

QString nomBrut(Genre genre);
// The case whose raw name is exactly `nom` (letter case counts), or none.
std::optional<Genre> genreDepuis(const QString& nom);

// Effect boxes: they show the pixels beneath, blurred, pixelated or hidden.
constexpr bool estMasque(Genre g) { return g == Genre::flou || g == Genre::pixels || g == Genre::cache; }
// Kinds drawn from a to b as a segment or a curve.
constexpr bool estSegment(Genre g) { return g == Genre::ligne || g == Genre::fleche; }

}  // namespace moteur
