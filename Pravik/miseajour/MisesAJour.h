#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace pravik {

// What the update check needs, from the program's own settings file
// installed beside it ("mises-a-jour.json"): the feed's address and the
// public key (Ed25519, base64) that signs it. The key is the entry
// "clePublique" as written, of whatever type; a text holding "A_GENERER"
// stands for a key not generated yet.
struct ReglagesMisesAJour {
    QUrl flux;
    QJsonValue clePublique;

    static QString fichierInstalle();
    // Missing or unreadable: no feed and no key.
    static ReglagesMisesAJour lire(const QString& chemin);
    // A text without the placeholder: the controller may start.
    bool porteUneCle() const;
    // The key's 32 bytes, when the entry carries them.
    std::optional<QByteArray> cle() const;
};

// The outcome of one check, as told to the user.
struct ResultatMiseAJour {
    enum class Etat { aJour, disponible, echec };
    Etat etat = Etat::echec;
    QString titre;
    QString detail;
};

// Our update controller. Created without starting; started, it checks once
// and then every day, and speaks only when a newer version is out. The
// menu's check speaks in every case. A feed whose signature does not verify
// with the settings' key is ignored. Installing is the system package
// manager's job: the result only says which version is out.
class ControleurMisesAJour : public QObject {
    Q_OBJECT
public:
    explicit ControleurMisesAJour(ReglagesMisesAJour reglages, QObject* parent = nullptr);
    ~ControleurMisesAJour() override;

    const ReglagesMisesAJour& reglages() const { return reglages_; }
    void demarrer();
    bool demarre() const { return demarre_; }
    // The user's check: the result comes in a dialog.
    void verifier();

    // Pure part of a check: the feed's bytes against the key and the running
    // version.
    static ResultatMiseAJour juger(const QByteArray& flux, const std::optional<QByteArray>& cle, const QString& version);

signals:
    void verifie(const ResultatMiseAJour& resultat, bool parLUtilisateur);

private:
    void lancerVerification(bool parLUtilisateur);
    void terminer(QNetworkReply* reponse, bool parLUtilisateur);
    static void montrer(const ResultatMiseAJour& resultat, bool parLUtilisateur);

    ReglagesMisesAJour reglages_;
    bool demarre_ = false;
    QNetworkAccessManager* reseau_;
    QTimer* quotidien_;
};

// The program's one update controller, created on first use with the
// installed settings.
class MisesAJour {
public:
    static MisesAJour& partage();
    ControleurMisesAJour& controleur() { return *controleur_; }
    // Starts the controller when the settings carry a signing key.
    void demarrer();

private:
    MisesAJour();
    ControleurMisesAJour* controleur_;  // ends with the application
};

}  // namespace pravik
