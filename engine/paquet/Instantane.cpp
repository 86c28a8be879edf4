/*
 * Turns a drawing's header and its stack of elements into the bytes of "document.json" and back,
 * without touching the disk. Writing nests each element's record in the root and stops at the
 * first element that fails. Reading takes two calls, racineJson then depuisJson, so that a caller
 * can count the elements in between. Readers note errors as they go, and the result is judged once
 * at the end.
 */
#include "engine/paquet/Instantane.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace moteur {

Resultat<QJsonObject> ElementFichier::versJson() const
{
    EcrivainJson e;
    e.texte("type", type);
    e.uuid("id", id);
    // An absent optional writes no key at all, rather than a default value.
    if (nom)
        e.texte("nom", *nom);
    if (opacite)
        e.nombre("opacite", *opacite);
    if (visible)
        e.booleen("visible", *visible);
    if (objet) {
        const auto record = objet->versJson();
        // Each level prefixes the failing field with its own place: "x" becomes "objet.x" here,
        // then "elements[2].objet.x" in the header's versJson.
        if (!record)
            return ErreurJson{"objet." + record.erreur().champ, record.erreur().message};
        e.valeur("objet", *record);
    }
    return e.resultat();
}

// The element comes back even when a field failed to read; the caller must check the reader before
// using it.
ElementFichier ElementFichier::lire(LecteurJson& l)
{
    ElementFichier f;
    f.type = l.texte("type");
    f.id = l.uuid("id");
    f.nom = l.texteOptionnel("nom");
    f.opacite = l.nombreOptionnel("opacite");
    f.visible = l.booleenOptionnel("visible");
    if (const auto record = l.objetOptionnel("objet")) {
        auto objet = Objet::depuisJson(*record);
        if (objet)
            f.objet = std::move(*objet);
        else
            l.signaler("objet." + objet.erreur().champ, objet.erreur().message);
    }
    return f;
}

Resultat<QByteArray> EnTete::versJson() const
{
    EcrivainJson e;
    e.entier("version", version);
    e.entier("largeur", largeur);
    e.entier("hauteur", hauteur);
    e.texte("fond", nomBrut(fond));
    e.nombre("echelle", echelle);
    QJsonArray liste;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto record = elements[i].versJson();
        if (!record)
            return ErreurJson{QStringLiteral("elements[%1].%2").arg(i).arg(record.erreur().champ),
                              record.erreur().message};
        liste.append(*record);
    }
    e.valeur("elements", liste);
    // The header's own field errors surface only here, so an element's error is returned ahead of
    // them.
    const auto racine = e.resultat();
    if (!racine)
        return racine.erreur();
    // QJsonObject keeps its keys sorted, so indented output is also sorted.
    return QJsonDocument(*racine).toJson(QJsonDocument::Indented);
}

Resultat<QJsonObject> EnTete::racineJson(const QByteArray& octets)
{
    QJsonParseError erreur{};
    const QJsonDocument document = QJsonDocument::fromJson(octets, &erreur);
    if (erreur.error != QJsonParseError::NoError)
        return ErreurJson{QStringLiteral("document.json"),
                          QStringLiteral("JSON illisible à l’octet %1\u00a0: %2").arg(erreur.offset).arg(erreur.errorString())};
    // Valid JSON may still have another root, such as the array "[]".
    if (!document.isObject())
        return ErreurJson{QStringLiteral("document.json"), QStringLiteral("objet attendu")};
    return document.object();
}

// No range is checked here: planifier bounds the sides, and esquisse replaces a scale that is not
// finite and positive with 1.
Resultat<EnTete> EnTete::depuisJson(const QJsonObject& racine)
{
    LecteurJson l(racine);
    EnTete t;
    t.version = l.entier("version");
    t.largeur = l.entier("largeur");
    t.hauteur = l.entier("hauteur");
    const QString fond = l.texte("fond");
    // After an earlier failure the text may be no real value, and judging it would add a
    // misleading second error.
    if (!l.echec()) {
        if (const auto f = fondDepuis(fond))
            t.fond = *f;
        else
            l.signaler("fond", QStringLiteral("«\u00a0blanc\u00a0» ou «\u00a0transparent\u00a0» attendu"));
    }
    t.echelle = l.nombre("echelle");
    // File order is kept, as planifier and decoderTout match layer files to elements by index.
    for (LecteurJson& element : l.liste("elements"))
        t.elements.push_back(ElementFichier::lire(element));
    if (l.echec())
        return l.erreur();
    return t;
}

}  // namespace moteur
