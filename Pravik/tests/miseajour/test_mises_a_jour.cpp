/*
 * Exercises the search for updates, from reading the key in the settings to telling the user the
 * result. `Cles` signs feeds with a pair made for the test and `Serveur` hands them out on the
 * loopback address, so the controller makes real HTTP requests without any outside network. The
 * tests that use a controller keep one order: server, controller, spy on `verifie`, then the call,
 * since a signal sent before the spy exists would be missed. Where versions are compared, the
 * running one is 0.1.
 */
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <sodium.h>

#include "PreferencesTemporaires.h"
#include "Pravik/miseajour/MisesAJour.h"
#include "SoclevaUI/notices/Notices.h"

using namespace pravik;
using Etat = ResultatMiseAJour::Etat;

namespace {

// A key pair of the test's own, standing for Tulza's.
struct Cles {
    Cles()
    {
        // `sodium_init` returns 1 when the library is already initialised and -1 on failure.
        // Several pairs are made in one run, so 1 must pass too.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publique, secrete);
    }
    QByteArray cle() const { return QByteArray(reinterpret_cast<const char*>(publique), sizeof publique); }
    QString base64() const { return QString::fromLatin1(cle().toBase64()); }
    // A feed announcing `version`, signed with this pair.
    QByteArray flux(const QString& version) const
    {
        // The signature covers these exact bytes, so they travel as a string inside the outer
        // object. Nested as JSON they could be written out again with other spacing, and the
        // signature would no longer match.
        const QByteArray publication = QJsonDocument(QJsonObject{{QStringLiteral("version"), version}}).toJson();
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(publication.constData()),
                             std::size_t(publication.size()), secrete);
        return QJsonDocument(QJsonObject{{QStringLiteral("publication"), QString::fromUtf8(publication)},
                                         {QStringLiteral("signature"),
                                          QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(signature),
                                                                         sizeof signature)
                                                                  .toBase64())}})
            .toJson();
    }
    unsigned char publique[crypto_sign_PUBLICKEYBYTES];
    unsigned char secrete[crypto_sign_SECRETKEYBYTES];
};

// Answers every request with one HTTP response.
class Serveur : public QTcpServer {
public:
    Serveur(int statut, QByteArray corps) : statut_(statut), corps_(std::move(corps))
    {
        // With no port given the system picks a free one, which `adresse()` then reads back.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // No answer is sent until the blank line that ends the request's headers has been
                // read.
                if (!s->readAll().contains("\r\n\r\n"))
                    return;
                ++requetes;
                // The placeholders are filled in the headers alone and the body is added
                // afterwards, so a `%` in the body is left as it is and the length counts bytes.
                s->write(QStringLiteral("HTTP/1.1 %1 X\r\nContent-Type: application/json\r\nContent-Length: %2\r\n"
                                        "Connection: close\r\n\r\n")
                             .arg(statut_)
                             .arg(corps_.size())
                             .toLatin1()
                         + corps_);
                // Closes only once the data still waiting has been written.
                s->disconnectFromHost();
            });
        });
    }
    QUrl adresse() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/flux.json").arg(serverPort())); }
    int requetes = 0;

private:
    int statut_;
    QByteArray corps_;
};

ReglagesMisesAJour reglages(const QUrl& flux, const QJsonValue& cle) { return {flux, cle}; }

}  // namespace

TEST(MisesAJour, LaCleDesReglagesDecideDuDemarrage)
{
    const Cles cles;
    struct Cas {
        const char* nom;
        QByteArray fichier;
        bool demarre;
    };
    const Cas cas[] = {
        {"sans entrée", R"({"flux": "https://exemple.fr/f.json"})", false},
        {"à générer", R"({"clePublique": "A_GENERER"})", false},
        {"la contenant", R"({"clePublique": "cle-A_GENERER-plus-tard"})", false},
        {"un nombre", R"({"clePublique": 12345})", false},
        {"pas de fichier", QByteArray(), false},
        {"une vraie clé", QStringLiteral(R"({"clePublique": "%1"})").arg(cles.base64()).toUtf8(), true},
    };
    QTemporaryDir dossier;
    for (const Cas& c : cas) {
        const QString chemin = dossier.filePath(QString::fromUtf8(c.nom));
        // A null array, unlike an empty one, means that no file is written: `lire` then gets a
        // path where nothing exists, and must report no key.
        if (!c.fichier.isNull()) {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.fichier);
        }
        const auto lus = ReglagesMisesAJour::lire(chemin);
        EXPECT_EQ(lus.porteUneCle(), c.demarre) << c.nom;
    }
}

TEST(MisesAJour, SeulUnFluxSigneParLaCleEstCru)
{
    const Cles cles, autres;
    // Changes the announced version and keeps the old signature. The replacement cannot touch the
    // signature, as base64 has no full stop.
    QByteArray altere = cles.flux(QStringLiteral("0.2"));
    altere.replace("0.2", "9.9");
    struct Cas {
        const char* nom;
        QByteArray flux;
        std::optional<QByteArray> cle;
        Etat etat;
    };
    // An older or equal version is a normal answer, `aJour`; `echec` is kept for feeds that cannot
    // be believed or read.
    const Cas cas[] = {
        {"plus récente", cles.flux(QStringLiteral("0.2")), cles.cle(), Etat::disponible},
        {"la même", cles.flux(QStringLiteral("0.1")), cles.cle(), Etat::aJour},
        {"plus ancienne", cles.flux(QStringLiteral("0.0.9")), cles.cle(), Etat::aJour},
        {"altérée", altere, cles.cle(), Etat::echec},
        {"d'une autre clé", autres.flux(QStringLiteral("0.2")), cles.cle(), Etat::echec},
        {"sans clé", cles.flux(QStringLiteral("0.2")), std::nullopt, Etat::echec},
        {"pas du JSON", QByteArray("<html>"), cles.cle(), Etat::echec},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ControleurMisesAJour::juger(c.flux, c.cle, QStringLiteral("0.1")).etat, c.etat) << c.nom;
    EXPECT_EQ(ControleurMisesAJour::juger(cles.flux(QStringLiteral("0.2")), cles.cle(), QStringLiteral("0.1")).titre,
              QStringLiteral("Pravik 0.2 est disponible"));
}

TEST(MisesAJour, LaVerificationDeLUtilisateurRepondDansUneFenetre)
{
    const Cles cles;
    QApplication::setApplicationVersion(QStringLiteral("0.1"));
    // The 404 carries the same validly signed feed as the 200, so the status alone has to make it
    // fail.
    for (const auto& [statut, etat] : {std::pair{200, Etat::disponible}, std::pair{404, Etat::echec}}) {
        Serveur serveur(statut, cles.flux(QStringLiteral("0.2")));
        ControleurMisesAJour controleur(reglages(serveur.adresse(), cles.base64()));
        QSignalSpy verifie(&controleur, &ControleurMisesAJour::verifie);
        controleur.verifier();
        ASSERT_TRUE(verifie.wait(30000));
        EXPECT_EQ(verifie[0][0].value<ResultatMiseAJour>().etat, etat);
        // A check asked for by the user does not count as starting the automatic ones.
        EXPECT_FALSE(controleur.demarre());
        auto* dialogue = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialogue);
        EXPECT_EQ(dialogue->text(), verifie[0][0].value<ResultatMiseAJour>().titre);
        // Closed so that the next round finds its own dialog and not this one.
        dialogue->close();
    }
}

// Without a key nothing is fetched: an unverifiable feed is worth nothing.
TEST(MisesAJour, SansCleRienNEstDemande)
{
    Serveur serveur(200, QByteArray("{}"));
    ControleurMisesAJour controleur(reglages(serveur.adresse(), QStringLiteral("A_GENERER")));
    QSignalSpy verifie(&controleur, &ControleurMisesAJour::verifie);
    controleur.verifier();
    // The signal may already have come during `verifier()`, as no request is needed; waiting for
    // another would then run into the time limit.
    ASSERT_TRUE(verifie.size() == 1 || verifie.wait(30000));
    EXPECT_EQ(verifie[0][0].value<ResultatMiseAJour>().etat, Etat::echec);
    EXPECT_EQ(serveur.requetes, 0);
    if (auto* dialogue = QApplication::activeModalWidget())
        dialogue->close();
}

TEST(MisesAJour, DemarreIlNeParleQueDUneVersionPlusRecente)
{
    const Cles cles;
    QApplication::setApplicationVersion(QStringLiteral("0.1"));
    for (const auto& [version, notices] : {std::pair{QStringLiteral("0.1"), 0}, std::pair{QStringLiteral("0.2"), 1}}) {
        Serveur serveur(200, cles.flux(version));
        ControleurMisesAJour controleur(reglages(serveur.adresse(), cles.base64()));
        QSignalSpy verifie(&controleur, &ControleurMisesAJour::verifie);
        // The list of notices is shared by the whole process, so only the increase is compared.
        const auto avant = socleva::Notices::shared().pending().size();
        controleur.demarrer();
        // The second call must add nothing: the server is expected to see one request in all.
        controleur.demarrer();
        EXPECT_TRUE(controleur.demarre());
        ASSERT_TRUE(verifie.wait(30000));
        EXPECT_EQ(serveur.requetes, 1);
        // Unlike `verifier()`, the automatic check opens no dialog: version 0.2 adds one notice,
        // and 0.1, the one running, adds none.
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_EQ(socleva::Notices::shared().pending().size(), avant + notices) << version.toStdString();
    }
}
