#pragma once

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

#include "json/Json.h"
#include "modele/Fond.h"
#include "objets/Objet.h"

namespace moteur {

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
    static Resultat<EnTete> depuisJson(const QByteArray& octets);
};

// What saving needs of a drawing, taken at once on the thread that owns it;
// encoding and writing then read nothing else.
struct Instantane {
    EnTete entete;
    QHash<QUuid, QImage> calques;  // full image of each paint layer
    // Layers whose file could not be decoded when the package was opened and
    // that nobody painted on since: their bytes are written back unchanged.
    QHash<QUuid, QByteArray> calquesIntacts;
    QHash<QUuid, QImage> images;   // bitmaps that some object refers to
    QImage apercu;                 // at most 512 pixels on its longer side
};

}  // namespace moteur
