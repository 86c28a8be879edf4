/*
 * Turns a group of objects and their encoded pictures into compact JSON and back. Both directions
 * are all or nothing: the first entry that cannot be written or read empties the whole result, so
 * a caller never receives part of a group. Pictures travel as base64 text in a table beside the
 * objects, under the keys they have in memory.
 */
#include "Pravik/PravikToile/toile/PaquetObjets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pravik {

const QString& PaquetObjets::typeObjets()
{
    static const QString type = QStringLiteral("application/x-fr.tulza.pravik.objets");
    return type;
}

std::optional<QByteArray> PaquetObjets::versJson() const
{
    QJsonArray liste;
    for (const moteur::Objet& o : objets) {
        auto record = o.versJson();
        if (!record)
            return std::nullopt;
        liste.append(*record);
    }
    QJsonObject tableImages;
    for (auto it = images.begin(); it != images.end(); ++it)
        tableImages.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    const QJsonObject racine{{QStringLiteral("objets"), liste}, {QStringLiteral("images"), tableImages}};
    return QJsonDocument(racine).toJson(QJsonDocument::Compact);
}

std::optional<PaquetObjets> PaquetObjets::depuisJson(const QByteArray& octets)
{
    // Bytes that do not parse give a null document, whose object is empty; both lookups below then
    // yield undefined values, which the type test rejects.
    const QJsonDocument document = QJsonDocument::fromJson(octets);
    const QJsonObject racine = document.object();
    const QJsonValue liste = racine.value(QStringLiteral("objets"));
    const QJsonValue tableImages = racine.value(QStringLiteral("images"));
    if (!liste.isArray() || !tableImages.isObject())
        return std::nullopt;
    PaquetObjets paquet;
    for (const QJsonValue& valeur : liste.toArray()) {
        if (!valeur.isObject())
            return std::nullopt;
        auto objet = moteur::Objet::depuisJson(valeur.toObject());
        if (!objet)
            return std::nullopt;
        paquet.objets.push_back(std::move(*objet));
    }
    const QJsonObject images = tableImages.toObject();
    for (auto it = images.begin(); it != images.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        // The strict option turns a stray character into a failure; the default decoding would
        // skip it and return altered bytes.
        auto octetsImage = QByteArray::fromBase64Encoding(it.value().toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        if (!octetsImage)
            return std::nullopt;
        paquet.images.insert(it.key(), *octetsImage);
    }
    return paquet;
}

}  // namespace pravik
