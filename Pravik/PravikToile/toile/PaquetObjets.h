#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

#include "engine/objets/Objet.h"

namespace pravik {

// The objects a copy puts on the clipboard, with the PNG of every image the
// image objects among them show, keyed by the image identifier's upper-case
// text. Carried as compact JSON under the program's own MIME type, so that a
// paste in any drawing of any window gets every property back.
struct PaquetObjets {
    std::vector<moteur::Objet> objets;
    QMap<QString, QByteArray> images;

    // The clipboard's MIME type of the record.
    static const QString& typeObjets();

    // Nothing when an object cannot be written (a non-finite number).
    std::optional<QByteArray> versJson() const;
    // Nothing for bytes that are not such a record: both keys are required,
    // other keys are ignored.
    static std::optional<PaquetObjets> depuisJson(const QByteArray& octets);
};

}  // namespace pravik
