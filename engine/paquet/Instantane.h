#pragma once

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/json/Json.h"
#include "engine/modele/Fond.h"
#include "engine/objets/Objet.h"

namespace moteur {

class Pravik;

// One element of the stack as "document.json" records it.
struct ElementFichier {
    QString type;  // "peinture" or "objet"
    QUuid id;
    std::optional<QString> nom;
    std::optional<double> opacite;
    std::optional<bool> visible;
    std::optional<Objet> objet;

    Resultat<QJsonObject> versJson() const;
    static ElementFichier lire(LecteurJson& lecteur);
};

// The root record of "document.json".
struct EnTete {
    std::int64_t version = 1;
    std::int64_t largeur = 0;
    std::int64_t hauteur = 0;
    Fond fond = Fond::blanc;
    double echelle = 1;
    std::vector<ElementFichier> elements;

    Resultat<QByteArray> versJson() const;  // indented, keys sorted
    // The root object of the file's bytes, and the header it records: read
    // apart, so that what the object announces can be bounded before any
    // record of it is built.
    static Resultat<QJsonObject> racineJson(const QByteArray& octets);
    static Resultat<EnTete> depuisJson(const QJsonObject& racine);
};

// What saving needs of a drawing, taken at once on the thread that owns it;
// encoding and writing then read nothing else. Taking it copies no pixels:
// the copy of the drawing shares its paint layers' tiles with the live
// layers, and an edit made afterwards copies the tile it writes to first, so
// the snapshot keeps the pixels as they were whatever the editing does.
struct Instantane {
    EnTete entete;
    std::shared_ptr<const Pravik> dessin;

    // The flattened drawing at most 512 pixels on its longer side, made from
    // the snapshot: on any thread.
    QImage apercu() const;
};

}  // namespace moteur
