/*
 * Fetches a small signed JSON feed, checks it against the installed public key and compares its
 * version with the running one. The daily timer and the user's command share one path:
 * lancerVerification sends the request, terminer turns the reply or its failure into a result
 * through juger, then montrer shows it and `verifie` announces it. The flag parLUtilisateur
 * travels along that path and decides how much is shown. Requests run asynchronously, so the
 * result comes after the call that asked for it has returned.
 */
#include "Pravik/miseajour/MisesAJour.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QVersionNumber>

#include <sodium.h>

#include "SoclevaUI/notices/Notices.h"

namespace pravik {

namespace {

// 86,400,000 ms, which fits the 32-bit int that QTimer::setInterval takes.
constexpr int unJourMs = 24 * 60 * 60 * 1000;
constexpr int delaiReseauMs = 30000;
// The feed is a few hundred bytes: anything far larger is not ours.
constexpr qint64 tailleFluxMax = 64 * 1024;

ResultatMiseAJour echec(const QString& detail)
{
    return {ResultatMiseAJour::Etat::echec, QStringLiteral("Vérification des mises à jour impossible"), detail};
}

}  // namespace

QString ReglagesMisesAJour::fichierInstalle()
{
    // Relative to the executable's directory, so the program can be installed under another
    // prefix: from /usr/bin this reaches /usr/share.
    return QApplication::applicationDirPath() + QStringLiteral("/../share/fr.tulza.pravik/mises-a-jour.json");
}

ReglagesMisesAJour ReglagesMisesAJour::lire(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    // Text that is not JSON gives an empty object here, so it ends as an empty address and an
    // undefined key, not as an error.
    const QJsonObject objet = QJsonDocument::fromJson(fichier.readAll()).object();
    return {QUrl(objet.value(QStringLiteral("flux")).toString()), objet.value(QStringLiteral("clePublique"))};
}

bool ReglagesMisesAJour::porteUneCle() const
{
    // Looks at the text without decoding it; cle() does the decoding and the length check.
    return clePublique.isString() && !clePublique.toString().contains(QStringLiteral("A_GENERER"));
}

std::optional<QByteArray> ReglagesMisesAJour::cle() const
{
    if (!porteUneCle())
        return std::nullopt;
    // Aborting on errors refuses a text with stray characters, which the default decoding would
    // skip. A 32-byte key takes 44 base64 characters, padding included.
    auto octets = QByteArray::fromBase64Encoding(clePublique.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!octets || octets.decoded.size() != crypto_sign_PUBLICKEYBYTES)
        return std::nullopt;
    return octets.decoded;
}

ControleurMisesAJour::ControleurMisesAJour(ReglagesMisesAJour reglages, QObject* parent)
    : QObject(parent), reglages_(std::move(reglages)), reseau_(new QNetworkAccessManager(this)), quotidien_(new QTimer(this))
{
    // Sets the period only; the timer runs once demarrer() starts it.
    quotidien_->setInterval(unJourMs);
    connect(quotidien_, &QTimer::timeout, this, [this] { lancerVerification(false); });
}

ControleurMisesAJour::~ControleurMisesAJour() = default;

void ControleurMisesAJour::demarrer()
{
    // A second call would restart the day's countdown and send another request.
    if (demarre_)
        return;
    demarre_ = true;
    quotidien_->start();
    lancerVerification(false);
}

void ControleurMisesAJour::verifier()
{
    lancerVerification(true);
}

void ControleurMisesAJour::lancerVerification(bool parLUtilisateur)
{
    // Without a usable key no request is sent; the null reply tells terminer why.
    if (!reglages_.cle()) {
        terminer(nullptr, parLUtilisateur);
        return;
    }
    QNetworkRequest requete(reglages_.flux);
    requete.setTransferTimeout(delaiReseauMs);
    QNetworkReply* reponse = reseau_->get(requete);
    // The size is watched while the data arrives, so a huge answer is cut short. abort() makes the
    // reply finish with an error, and terminer then takes its network failure branch.
    connect(reponse, &QNetworkReply::downloadProgress, reponse, [reponse](qint64 recus, qint64) {
        if (recus > tailleFluxMax)
            reponse->abort();
    });
    connect(reponse, &QNetworkReply::finished, this, [this, reponse, parLUtilisateur] { terminer(reponse, parLUtilisateur); });
}

void ControleurMisesAJour::terminer(QNetworkReply* reponse, bool parLUtilisateur)
{
    ResultatMiseAJour resultat;
    if (!reponse)
        resultat = echec(QStringLiteral("Cette version de Pravik n’a pas de clé pour vérifier la signature des mises à jour."));
    else if (reponse->error() != QNetworkReply::NoError)
        resultat = echec(QStringLiteral("Le serveur des mises à jour n’a pas répondu (%1).").arg(reponse->errorString()));
    else
        resultat = juger(reponse->readAll(), reglages_.cle(), QApplication::applicationVersion());
    // terminer runs inside the reply's own `finished` signal, so the reply must outlive this call;
    // deleteLater waits for the event loop.
    if (reponse)
        reponse->deleteLater();
    montrer(resultat, parLUtilisateur);
    emit verifie(resultat, parLUtilisateur);
}

ResultatMiseAJour ControleurMisesAJour::juger(const QByteArray& flux, const std::optional<QByteArray>& cle,
                                              const QString& version)
{
    // sodium_init returns 1 when already initialised, so repeating it at each check is fine. The
    // size is tested again because the verification reads the key through a bare pointer.
    if (!cle || cle->size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return echec(QStringLiteral("Cette version de Pravik n’a pas de clé pour vérifier la signature des mises à jour."));
    const QJsonObject enveloppe = QJsonDocument::fromJson(flux).object();
    // `publication` is a JSON text held as a string inside the envelope. The signature covers that
    // string's UTF-8 bytes, spaces and key order included, so they are verified as received and
    // not rebuilt from a parsed object.
    const QByteArray publication = enveloppe.value(QStringLiteral("publication")).toString().toUtf8();
    const auto signature = QByteArray::fromBase64Encoding(enveloppe.value(QStringLiteral("signature")).toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    // crypto_sign_verify_detached takes no signature length and reads 64 bytes, so the size test
    // must come first.
    const bool signe = signature && signature.decoded.size() == crypto_sign_BYTES
                       && crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
                                                      reinterpret_cast<const unsigned char*>(publication.constData()),
                                                      std::size_t(publication.size()),
                                                      reinterpret_cast<const unsigned char*>(cle->constData()))
                              == 0;
    if (!signe)
        return echec(QStringLiteral("La publication reçue n’est pas signée par Tulza\u00a0: elle est ignorée."));
    // The inner JSON is parsed after the signature has been accepted.
    const QVersionNumber disponible =
        QVersionNumber::fromString(QJsonDocument::fromJson(publication).object().value(QStringLiteral("version")).toString());
    if (disponible.isNull())
        return echec(QStringLiteral("La publication reçue ne donne pas de numéro de version."));
    // Compared number by number: 1.10.0 is above 1.9.0, though it sorts below it as text.
    if (disponible > QVersionNumber::fromString(version))
        return {ResultatMiseAJour::Etat::disponible, QStringLiteral("Pravik %1 est disponible").arg(disponible.toString()),
                QStringLiteral("Vous utilisez la version %1. Installez la nouvelle version avec le gestionnaire de "
                               "paquets de votre système.")
                    .arg(version)};
    return {ResultatMiseAJour::Etat::aJour, QStringLiteral("Pravik est à jour"),
            QStringLiteral("La version %1 est la plus récente.").arg(version)};
}

// A background check speaks only of a newer version; the user's check answers
// in a dialog over the window in front.
void ControleurMisesAJour::montrer(const ResultatMiseAJour& resultat, bool parLUtilisateur)
{
    if (!parLUtilisateur) {
        if (resultat.etat == ResultatMiseAJour::Etat::disponible)
            socleva::Notices::shared().info(resultat.titre, resultat.detail);
        return;
    }
    auto* dialogue = new QMessageBox(resultat.etat == ResultatMiseAJour::Etat::echec ? QMessageBox::Warning
                                                                                      : QMessageBox::Information,
                                     QStringLiteral("Mises à jour"), resultat.titre, QMessageBox::Ok,
                                     QApplication::activeWindow());
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    dialogue->setInformativeText(resultat.detail);
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->open();
}

// Needs the QApplication to exist already: it supplies both the settings path and the controller's
// parent.
MisesAJour::MisesAJour()
    : controleur_(new ControleurMisesAJour(ReglagesMisesAJour::lire(ReglagesMisesAJour::fichierInstalle()), qApp))
{
}

MisesAJour& MisesAJour::partage()
{
    static MisesAJour misesAJour;
    return misesAJour;
}

void MisesAJour::demarrer()
{
    // Without a key the daily timer stays off, but the user can still ask for a check and is told
    // why it fails.
    if (controleur_->reglages().porteUneCle())
        controleur_->demarrer();
}

}  // namespace pravik
