/*
 * Turns JSON objects into typed values and back, with one shared fault in place of exceptions. A
 * read fetches its value through requis() or facultatif(), then lire() hands it to one of the
 * en...() conversions with the field's full path. Readers made by sous() and liste() hold the same
 * fault pointer, so a fault at one depth stops the reads that follow at the others. The writer
 * carries on after a fault, and resultat() gives either the finished object or that fault.
 */
#include "engine/json/Json.h"

#include <QRegularExpression>
#include <cmath>

namespace moteur {

QString ErreurJson::texte() const { return QStringLiteral("«\u00a0%1\u00a0»\u00a0: %2").arg(champ, message); }

QString texteUuid(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

std::optional<QUuid> uuidDepuis(const QString& texte)
{
    // The shape is tested first because QUuid::fromString() also takes braces and answers the nil
    // UUID for text it cannot parse, which would make a malformed identifier look like a real nil
    // one.
    static const QRegularExpression forme(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!forme.match(texte).hasMatch())
        return std::nullopt;
    return QUuid::fromString(texte);
}

namespace {

// The dotted path of a field in the record at `chemin` ("" for the top one).
QString champDans(const QString& chemin, const QString& cle) { return chemin.isEmpty() ? cle : chemin + '.' + cle; }
// The path of element i of the list at `champ`.
QString elementDe(const QString& champ, qsizetype i) { return QStringLiteral("%1[%2]").arg(champ).arg(i); }

}  // namespace

// ---------------------------------------------------------------- reading

LecteurJson::LecteurJson(const QJsonObject& objet)
    : LecteurJson(objet, {}, std::make_shared<std::optional<ErreurJson>>())
{
}

// Takes the parent's fault pointer instead of making a new one, which is what ties a nested reader
// to its parent.
LecteurJson::LecteurJson(const QJsonObject& objet, QString chemin, std::shared_ptr<std::optional<ErreurJson>> erreur)
    : objet_(objet), chemin_(std::move(chemin)), erreur_(std::move(erreur))
{
}

// Keys are relative to this reader: with chemin_ "couleur", key "a" is reported as "couleur.a".
QString LecteurJson::champ(const QString& cle) const { return champDans(chemin_, cle); }

void LecteurJson::signaler(const QString& cle, const QString& message)
{
    if (!echec())
        *erreur_ = ErreurJson{champ(cle), message};
}

std::optional<QJsonValue> LecteurJson::requis(const QString& cle)
{
    // Stopping here also protects the first fault: the en...() conversions overwrite *erreur_
    // without a test, and they are reached only with a value fetched while no fault stood.
    if (echec())
        return std::nullopt;
    const QJsonValue v = objet_.value(cle);
    if (v.isUndefined() || v.isNull()) {
        signaler(cle, QStringLiteral("champ obligatoire absent"));
        return std::nullopt;
    }
    return v;
}

// Absence is no fault here, but a present value of the wrong type still becomes one in the
// conversion that follows.
std::optional<QJsonValue> LecteurJson::facultatif(const QString& cle)
{
    if (echec())
        return std::nullopt;
    const QJsonValue v = objet_.value(cle);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return v;
}

std::optional<double> LecteurJson::enNombre(const QJsonValue& v, const QString& nom)
{
    if (!v.isDouble()) {
        *erreur_ = ErreurJson{nom, QStringLiteral("nombre attendu")};
        return std::nullopt;
    }
    return v.toDouble();
}

std::optional<bool> LecteurJson::enBooleen(const QJsonValue& v, const QString& nom)
{
    if (!v.isBool()) {
        *erreur_ = ErreurJson{nom, QStringLiteral("true ou false attendu")};
        return std::nullopt;
    }
    return v.toBool();
}

std::optional<QString> LecteurJson::enTexte(const QJsonValue& v, const QString& nom)
{
    if (!v.isString()) {
        *erreur_ = ErreurJson{nom, QStringLiteral("texte attendu")};
        return std::nullopt;
    }
    return v.toString();
}

std::optional<QUuid> LecteurJson::enUuid(const QJsonValue& v, const QString& nom)
{
    // When the value is not text, enTexte() has already recorded the fault, so this returns before
    // the second message could replace it.
    const auto texte = enTexte(v, nom);
    if (!texte)
        return std::nullopt;
    const auto id = uuidDepuis(*texte);
    if (!id)
        *erreur_ = ErreurJson{nom, QStringLiteral("identifiant mal formé\u00a0: «\u00a0%1\u00a0»").arg(*texte)};
    return id;
}

std::optional<QPointF> LecteurJson::enPoint(const QJsonValue& v, const QString& nom)
{
    // toArray() gives an empty array for any other type, so the array is taken before the type is
    // tested. The size test refuses [1] and [1, 2, 3] alike.
    const QJsonArray t = v.toArray();
    if (!v.isArray() || t.size() != 2 || !t[0].isDouble() || !t[1].isDouble()) {
        *erreur_ = ErreurJson{nom, QStringLiteral("point [x, y] attendu")};
        return std::nullopt;
    }
    return QPointF(t[0].toDouble(), t[1].toDouble());
}

template <class T>
std::optional<T> LecteurJson::lire(const std::optional<QJsonValue>& v, const QString& cle,
                                   std::optional<T> (LecteurJson::*en)(const QJsonValue&, const QString&))
{
    // An empty `v` passes straight through: requis() has recorded the fault if one was due, and
    // for facultatif() absence is a valid answer.
    return v ? (this->*en)(*v, champ(cle)) : std::nullopt;
}

// A 0 from here may be a real 0 or the neutral value after a fault; echec() tells them apart.
double LecteurJson::nombre(const QString& cle)
{
    return lire(requis(cle), cle, &LecteurJson::enNombre).value_or(0);
}

// Accepts 3 and 3.0, refuses 3.5 since its truncation differs. The bound lies just under 2^63,
// about 9.22e18, so the cast to qint64 below cannot overflow.
qint64 LecteurJson::entier(const QString& cle)
{
    const auto d = lire(requis(cle), cle, &LecteurJson::enNombre);
    if (!d)
        return 0;
    // Above 2^53 a double no longer tells integers apart, but Qt keeps integers
    // it parsed exactly, so only the fractional test goes through the double.
    if (!std::isfinite(*d) || std::trunc(*d) != *d || std::abs(*d) > 9.2e18) {
        signaler(cle, QStringLiteral("nombre entier attendu"));
        return 0;
    }
    // Read again from the object because lire() gave only the double: 9007199254740993 would come
    // back from it as 9007199254740992.
    return objet_.value(cle).toInteger(qint64(*d));
}

bool LecteurJson::booleen(const QString& cle)
{
    return lire(requis(cle), cle, &LecteurJson::enBooleen).value_or(false);
}

QString LecteurJson::texte(const QString& cle)
{
    return lire(requis(cle), cle, &LecteurJson::enTexte).value_or(QString());
}

QUuid LecteurJson::uuid(const QString& cle)
{
    return lire(requis(cle), cle, &LecteurJson::enUuid).value_or(QUuid());
}

QPointF LecteurJson::point(const QString& cle)
{
    return lire(requis(cle), cle, &LecteurJson::enPoint).value_or(QPointF());
}

// Gives the whole list or nothing: with [[1, 2], [3]] under "points", the fault names "points[1]"
// and the first point is dropped too. An empty array is valid and records no fault.
std::vector<QPointF> LecteurJson::points(const QString& cle)
{
    const auto v = requis(cle);
    if (!v)
        return {};
    if (!v->isArray()) {
        signaler(cle, QStringLiteral("liste de points attendue"));
        return {};
    }
    const QJsonArray liste = v->toArray();
    std::vector<QPointF> resultat;
    resultat.reserve(std::size_t(liste.size()));
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const auto p = enPoint(liste[i], elementDe(champ(cle), i));
        if (!p)
            return {};
        resultat.push_back(*p);
    }
    return resultat;
}

// Returns a reader even after a fault, over an empty object. Its reads stop at echec(), so the
// caller can go on without a test and the first fault stays.
LecteurJson LecteurJson::sous(const QString& cle)
{
    const auto v = requis(cle);
    if (v && !v->isObject())
        signaler(cle, QStringLiteral("objet attendu"));
    return LecteurJson(v ? v->toObject() : QJsonObject(), champ(cle), erreur_);
}

// Only the type of each element is checked here; their fields are checked as the caller reads
// them, under paths such as "objets[2]". One element that is not an object empties the result.
std::vector<LecteurJson> LecteurJson::liste(const QString& cle)
{
    const auto v = requis(cle);
    if (!v)
        return {};
    if (!v->isArray()) {
        signaler(cle, QStringLiteral("liste attendue"));
        return {};
    }
    std::vector<LecteurJson> lecteurs;
    const QJsonArray tableau = v->toArray();
    for (qsizetype i = 0; i < tableau.size(); ++i) {
        const QString nom = elementDe(champ(cle), i);
        if (!tableau[i].isObject()) {
            *erreur_ = ErreurJson{nom, QStringLiteral("objet attendu")};
            return {};
        }
        lecteurs.push_back(LecteurJson(tableau[i].toObject(), nom, erreur_));
    }
    return lecteurs;
}

// Gives the bare object, not a reader: a LecteurJson built on it by the public constructor starts
// with an empty path and a fault of its own, which this reader does not see.
std::optional<QJsonObject> LecteurJson::objetOptionnel(const QString& cle)
{
    const auto v = facultatif(cle);
    if (!v)
        return std::nullopt;
    if (!v->isObject()) {
        signaler(cle, QStringLiteral("objet attendu"));
        return std::nullopt;
    }
    return v->toObject();
}

// Nothing comes back both for an absent field and for one of the wrong type; only the second sets
// echec(). The other optional reads below work the same way.
std::optional<double> LecteurJson::nombreOptionnel(const QString& cle)
{
    return lire(facultatif(cle), cle, &LecteurJson::enNombre);
}

std::optional<bool> LecteurJson::booleenOptionnel(const QString& cle)
{
    return lire(facultatif(cle), cle, &LecteurJson::enBooleen);
}

std::optional<QString> LecteurJson::texteOptionnel(const QString& cle)
{
    return lire(facultatif(cle), cle, &LecteurJson::enTexte);
}

std::optional<QUuid> LecteurJson::uuidOptionnel(const QString& cle)
{
    return lire(facultatif(cle), cle, &LecteurJson::enUuid);
}

std::optional<QPointF> LecteurJson::pointOptionnel(const QString& cle)
{
    return lire(facultatif(cle), cle, &LecteurJson::enPoint);
}

// ---------------------------------------------------------------- writing

QString EcrivainJson::champ(const QString& cle) const { return champDans(chemin_, cle); }

void EcrivainJson::nombre(const QString& cle, double valeur)
{
    if (!std::isfinite(valeur)) {
        // Writing does not stop at a fault, so this test is what keeps a later bad number from
        // replacing the first. The key is left out of the object.
        if (!echec())
            *erreur_ = ErreurJson{champ(cle), QStringLiteral("nombre non fini (%1) impossible à écrire").arg(valeur)};
        return;
    }
    objet_.insert(cle, valeur);
}

void EcrivainJson::entier(const QString& cle, qint64 valeur) { objet_.insert(cle, valeur); }
void EcrivainJson::booleen(const QString& cle, bool valeur) { objet_.insert(cle, valeur); }
void EcrivainJson::texte(const QString& cle, const QString& valeur) { objet_.insert(cle, valeur); }
void EcrivainJson::uuid(const QString& cle, const QUuid& valeur) { objet_.insert(cle, texteUuid(valeur)); }

// `nom` is the full path, already built by the caller, so that points() can name a single element
// of its list.
std::optional<QJsonArray> EcrivainJson::enTableau(const QString& nom, QPointF p)
{
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
        if (!echec())
            *erreur_ = ErreurJson{nom, QStringLiteral("point non fini impossible à écrire")};
        return std::nullopt;
    }
    return QJsonArray{p.x(), p.y()};
}

void EcrivainJson::point(const QString& cle, QPointF valeur)
{
    if (const auto t = enTableau(champ(cle), valeur))
        objet_.insert(cle, *t);
}

// A refused point is skipped and the list comes out shorter, but the fault it leaves makes
// resultat() withhold the object. The index in the path is the one in `valeurs`.
void EcrivainJson::points(const QString& cle, const std::vector<QPointF>& valeurs)
{
    QJsonArray liste;
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        if (const auto t = enTableau(elementDe(champ(cle), qsizetype(i)), valeurs[i]))
            liste.append(*t);
    objet_.insert(cle, liste);
}

void EcrivainJson::valeur(const QString& cle, const QJsonValue& valeur) { objet_.insert(cle, valeur); }

// Covers nested writers too, since sous() gives them the same erreur_.
Resultat<QJsonObject> EcrivainJson::resultat() const
{
    if (echec())
        return **erreur_;
    return objet_;
}

}  // namespace moteur
