// The Wayland side of the capture against a fake screenshot portal on a
// private session bus, over two displays side by side (deux_ecrans.json).
#include "PravikCapture/plateforme/EcransPortail.h"
#include "GardeModales.h"

#include <QDBusObjectPath>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Checks how one desktop picture becomes per-display images, or an error text. A test sets the
// code and URI the fake will answer with, calls photographier, then looks at the crops, the error
// and whether the PNG is still on disk. SetUp starts a new bus daemon for the test and gives the
// fake and the code under test a named connection each, so requests and answers travel through the
// daemon. TearDown drops both names before it stops the daemon.
const QString objetPortail = QStringLiteral("/org/freedesktop/portal/desktop");

// Answers every screenshot with `code` and `uri` on the request path the
// caller chose, before the call itself returns (as real portals may).
class FauxPortail : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    // QDBusConnection has no default constructor; SetUp assigns the real connection before the
    // object is registered.
    QDBusConnection bus{QString()};
    uint code = 0;
    QString uri;
    // Options of the latest call, kept for the test to inspect.
    QVariantMap options;

public Q_SLOTS:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& o, const QDBusMessage& appel)
    {
        options = o;
        // The caller's unique name as a path element: ":1.42" loses its colon and becomes "1_42".
        // With token "t" the request path ends in "/request/1_42/t".
        const QString appelant = appel.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString chemin = QStringLiteral("%1/request/%2/%3").arg(objetPortail, appelant, o.value(QStringLiteral("handle_token")).toString());
        QDBusMessage reponse = QDBusMessage::createSignal(chemin, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        reponse << code << QVariantMap{{QStringLiteral("uri"), uri}};
        // The signal leaves before the method's reply, so a caller that subscribes after the call
        // returns would miss its answer.
        bus.send(reponse);
        return QDBusObjectPath(chemin);
    }
};

class Portail : public ::testing::Test {
protected:
    void SetUp() override
    {
        // --nofork keeps the daemon a direct child, so terminate() in TearDown reaches it; the
        // address comes out on standard output.
        demon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // Waits for a whole line, as the address may arrive in pieces. A failure here skips the
        // test body, but TearDown still runs.
        while (!demon_.canReadLine())
            ASSERT_TRUE(demon_.waitForReadyRead(15000));
        const QString adresse = QString::fromUtf8(demon_.readLine()).trimmed();
        portail.bus = QDBusConnection::connectToBus(adresse, QStringLiteral("portail"));
        ASSERT_TRUE(portail.bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        ASSERT_TRUE(portail.bus.registerObject(objetPortail, &portail, QDBusConnection::ExportAllSlots));
        // Built here because the address is known only once the daemon runs.
        ecrans = std::make_unique<capture::EcransPortail>(QDBusConnection::connectToBus(adresse, QStringLiteral("assistant")));
    }
    void TearDown() override
    {
        ecrans.reset();
        // connectToBus returns an existing connection of the same name, so without this the next
        // test would get one tied to a stopped daemon.
        QDBusConnection::disconnectFromBus(QStringLiteral("assistant"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portail"));
        demon_.terminate();
        demon_.waitForFinished(15000);
    }

    // The whole desktop, 300 × 100, whose pixel (x, y) holds x in red and y in
    // green, saved as PNG in `dossier`; the portal hands over its URI.
    QString enregistrerBureau(const QString& dossier)
    {
        QImage bureau(300, 100, QImage::Format_RGB32);
        for (int y = 0; y < bureau.height(); ++y) {
            // Red wraps at 256, so blue tells the two ranges apart: x = 43 gives red 43, blue 0,
            // and x = 299 gives red 43, blue 255.
            for (int x = 0; x < bureau.width(); ++x)
                bureau.setPixel(x, y, qRgb(x % 256, y, x / 256 * 255));
        }
        const QString chemin = QDir(dossier).filePath(QStringLiteral("bureau.png"));
        EXPECT_TRUE(bureau.save(chemin, "PNG"));
        portail.uri = QUrl::fromLocalFile(chemin).toString();
        return chemin;
    }

    GardeModales garde_;
    FauxPortail portail;
    std::unique_ptr<capture::EcransPortail> ecrans;

private:
    QProcess demon_;
};

TEST_F(Portail, LaPhotoDuBureauEstDecoupeeParEcranEtSonFichierTemporaireEfface)
{
    QTemporaryDir temporaire;
    const QString chemin = enregistrerBureau(temporaire.path());
    const auto photos = ecrans->photographier(std::nullopt);
    ASSERT_TRUE(photos.ok()) << photos.erreur().toStdString();
    EXPECT_EQ(portail.options.value(QStringLiteral("interactive")), QVariant(false));
    ASSERT_EQ(photos->size(), 2u);
    // The order of the displays is left open, so the photos are matched by name.
    const bool gaucheDabord = photos->front().ecran->name() == QStringLiteral("Gauche");
    const capture::PhotoEcran& gauche = (*photos)[gaucheDabord ? 0 : 1];
    const capture::PhotoEcran& droite = (*photos)[gaucheDabord ? 1 : 0];
    EXPECT_EQ(gauche.image.size(), QSize(200, 100));
    EXPECT_EQ(droite.image.size(), QSize(100, 100));
    // Last column of the left display, then first of the right: the cut falls between x = 199 and
    // x = 200.
    EXPECT_EQ(gauche.image.pixel(199, 99), qRgb(199, 99, 0));
    EXPECT_EQ(droite.image.pixel(0, 0), qRgb(200, 0, 0));
    // Column 99 of the right display is 200 + 99 = 299 on the desktop.
    EXPECT_EQ(droite.image.pixel(99, 50), qRgb(299 % 256, 50, 255));
    // Zone mode only: no window to pick.
    EXPECT_TRUE(gauche.fenetres.empty() && droite.fenetres.empty());
    EXPECT_FALSE(QFile::exists(chemin));
}

TEST_F(Portail, UnSeulEcranEtUnFichierHorsDesDossiersJetablesGarde)
{
    // A folder that is no temporary location: the portal's file stays. The
    // checkout itself may lie in one, so the temporary folder is moved aside.
    QTemporaryDir ici(QDir::current().filePath(QStringLiteral("portail-XXXXXX")));
    const QByteArray tmpdir = qgetenv("TMPDIR");
    QDir(ici.path()).mkdir(QStringLiteral("tmp"));
    // On Unix, QDir::tempPath() follows TMPDIR, so the PNG ends up beside the temporary folder,
    // not inside it.
    qputenv("TMPDIR", QFile::encodeName(ici.filePath(QStringLiteral("tmp"))));
    // Restores the variable even when an ASSERT leaves the test early. A null value means it was
    // unset, which differs from set but empty.
    const auto remettre = qScopeGuard([&] {
        if (tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpdir);
    });
    const QString chemin = enregistrerBureau(ici.path());
    const auto photos = ecrans->photographier(QStringLiteral("Droite"));
    ASSERT_TRUE(photos.ok()) << photos.erreur().toStdString();
    ASSERT_EQ(photos->size(), 1u);
    EXPECT_EQ(photos->front().image.pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_TRUE(QFile::exists(chemin));
}

TEST_F(Portail, UnRefusOuUnFichierNonLocalDonnentUneErreurClaire)
{
    QTemporaryDir temporaire;
    const QString fichier = QUrl::fromLocalFile(QDir(temporaire.path()).filePath(QStringLiteral("bureau.png"))).toString();
    // Writes the very file that `fichier` names; the URI it sets on the fake is replaced in the
    // loop.
    enregistrerBureau(temporaire.path());
    struct Cas {
        uint code;
        QString uri;
        QString erreur;
    };
    // The refusals carry the URI of an existing file, so the code alone must cause the error. The
    // other cases report success and fail on the URI: a web scheme, a file URI naming another host
    // though its path exists here, and none at all.
    const Cas cas[] = {
        {1, fichier, QStringLiteral("la photo de l’écran a été refusée.")},
        {2, fichier, QStringLiteral("la photo de l’écran a été refusée.")},
        {0, QStringLiteral("https://example.org/bureau.png"), QStringLiteral("le portail n’a pas rendu de fichier local.")},
        {0, QStringLiteral("file://ailleurs") + QUrl(fichier).path(), QStringLiteral("le portail n’a pas rendu de fichier local.")},
        {0, QString(), QStringLiteral("le portail n’a pas rendu de fichier local.")},
    };
    // The same EcransPortail serves all the cases, so a failed request must not disturb the next
    // one.
    for (const Cas& c : cas) {
        portail.code = c.code;
        portail.uri = c.uri;
        const auto photos = ecrans->photographier(std::nullopt);
        ASSERT_FALSE(photos.ok()) << c.uri.toStdString();
        EXPECT_EQ(photos.erreur(), c.erreur) << c.code << " " << c.uri.toStdString();
    }
}

TEST_F(Portail, SansPortailLErreurLeDit)
{
    // The object stays registered and the bus stays up; just the well-known name is given away.
    portail.bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    const auto photos = ecrans->photographier(std::nullopt);
    ASSERT_FALSE(photos.ok());
    // Compares the beginning alone, leaving the rest of the message free.
    EXPECT_TRUE(photos.erreur().startsWith(QStringLiteral("le portail de capture est injoignable"))) << photos.erreur().toStdString();
}

}  // namespace

#include "test_portail.moc"
