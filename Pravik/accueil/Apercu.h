#pragma once

#include <QDate>
#include <QImage>
#include <QString>

#include <optional>

namespace pravik {

// The size thumbnails are made at: the tile's picture area, twice over for
// dense screens. Larger pictures are scaled down to cover it.
inline constexpr QSize tailleApercu{440, 280};

// The thumbnail of a recent document: the preview stored in a package
// ("apercu.png"), else the picture of an image file. Nothing when there is
// none or it cannot be read. Reads the disk and decodes: run it off the
// main thread. Whatever the file holds, the engine's size limits are kept:
// a header announcing a huge picture is refused before any pixel is made.
std::optional<QImage> chargerApercu(const QString& chemin);

// The subtitle of a recent document: "Aujourd'hui", "Hier", or the day and
// month it was last changed ("3 février"); empty when the date cannot be read.
QString texteDateRecent(const QString& chemin, const QDate& aujourdhui = QDate::currentDate());

}  // namespace pravik
