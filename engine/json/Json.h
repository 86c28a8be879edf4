#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "engine/socle/ResultatDe.h"

namespace moteur {

// Why a record could not be read or written: the dotted path of the field at
// fault ("couleur.a", "points[3]") and what is wrong with it, in French.
struct ErreurJson {
    QString champ;
    QString message;
    QString texte() const;  // « champ » : message
    bool operator==(const ErreurJson&) const = default;
};

// A value or the fault of the record it was read from or written to.
template <class T>
using Resultat = ResultatDe<T, ErreurJson>;

// Reads the fields of one JSON object. The first fault is kept and every later
// read gives a neutral value, so a record reads top-down and is checked once at
// the end. Sub-readers of nested objects report into the same fault.
class LecteurJson {
public:
    explicit LecteurJson(const QJsonObject& objet);

    double nombre(const QString& cle);
    qint64 entier(const QString& cle);
    bool booleen(const QString& cle);
    QString texte(const QString& cle);
    QUuid uuid(const QString& cle);
    QPointF point(const QString& cle);
    std::vector<QPointF> points(const QString& cle);
    LecteurJson sous(const QString& cle);  // a required nested object
    std::vector<LecteurJson> liste(const QString& cle);  // a required array of objects
    std::optional<QJsonObject> objetOptionnel(const QString& cle);
    const QString& chemin() const { return chemin_; }

    // Missing and null both read as absent.
    std::optional<double> nombreOptionnel(const QString& cle);
    std::optional<bool> booleenOptionnel(const QString& cle);
    std::optional<QString> texteOptionnel(const QString& cle);
    std::optional<QUuid> uuidOptionnel(const QString& cle);
    std::optional<QPointF> pointOptionnel(const QString& cle);

    void signaler(const QString& cle, const QString& message);
    bool echec() const { return erreur_->has_value(); }
    const ErreurJson& erreur() const { return **erreur_; }

private:
    LecteurJson(const QJsonObject& objet, QString chemin, std::shared_ptr<std::optional<ErreurJson>> erreur);
    QString champ(const QString& cle) const;
    std::optional<QJsonValue> requis(const QString& cle);
    std::optional<QJsonValue> facultatif(const QString& cle);
    // The value under `cle` (as `requis` or `facultatif` found it) read by `en`,
    // one of the conversions below.
    template <class T>
    std::optional<T> lire(const std::optional<QJsonValue>& v, const QString& cle,
                          std::optional<T> (LecteurJson::*en)(const QJsonValue&, const QString&));

    std::optional<double> enNombre(const QJsonValue& v, const QString& champ);
    std::optional<bool> enBooleen(const QJsonValue& v, const QString& champ);
    std::optional<QString> enTexte(const QJsonValue& v, const QString& champ);
    std::optional<QUuid> enUuid(const QJsonValue& v, const QString& champ);
    std::optional<QPointF> enPoint(const QJsonValue& v, const QString& champ);

    QJsonObject objet_;
    QString chemin_;
    std::shared_ptr<std::optional<ErreurJson>> erreur_;
};

// Writes the fields of one JSON object. Numbers must be finite: JSON has no NaN
// nor infinity, and writing null instead would make a file that cannot be read
// back, so the first non-finite number is kept as the fault.
class EcrivainJson {
public:
    EcrivainJson() : erreur_(std::make_shared<std::optional<ErreurJson>>()) {}

    void nombre(const QString& cle, double valeur);
    void entier(const QString& cle, qint64 valeur);
    void booleen(const QString& cle, bool valeur);
    void texte(const QString& cle, const QString& valeur);
    void uuid(const QString& cle, const QUuid& valeur);  // canonical, upper case
    void point(const QString& cle, QPointF valeur);
    void points(const QString& cle, const std::vector<QPointF>& valeurs);
    void valeur(const QString& cle, const QJsonValue& valeur);  // already checked JSON
    template <class F>
    void sous(const QString& cle, F&& ecrire)  // a nested object written by ecrire(EcrivainJson&)
    {
        EcrivainJson enfant(champ(cle), erreur_);
        ecrire(enfant);
        objet_.insert(cle, enfant.objet_);
    }

    bool echec() const { return erreur_->has_value(); }
    Resultat<QJsonObject> resultat() const;

private:
    EcrivainJson(QString chemin, std::shared_ptr<std::optional<ErreurJson>> erreur)
        : chemin_(std::move(chemin)), erreur_(std::move(erreur)) {}
    QString champ(const QString& cle) const;
    std::optional<QJsonArray> enTableau(const QString& champ, QPointF p);

    QJsonObject objet_;
    QString chemin_;
    std::shared_ptr<std::optional<ErreurJson>> erreur_;
};

// The canonical 36-character text of a UUID, upper case, without braces.
QString texteUuid(const QUuid& id);
// The UUID written in that form (either case), the nil one included;
// nothing for any other text.
std::optional<QUuid> uuidDepuis(const QString& texte);

}  // namespace moteur
