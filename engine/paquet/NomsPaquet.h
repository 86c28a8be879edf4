#pragma once

#include <QString>

// The names inside a .pravik package folder: "document.json", one PNG per
// paint layer in "calques", the object bitmaps in "images" and "apercu.png".
namespace moteur::nomsPaquet {

inline const QString document = QStringLiteral("document.json");
inline const QString calques = QStringLiteral("calques");
inline const QString images = QStringLiteral("images");
inline const QString apercu = QStringLiteral("apercu.png");

}  // namespace moteur::nomsPaquet
