// Showing a notice's file: the FileManager1 call on the session bus, and the
// folder opened instead when no file manager answers. Run on a private bus.
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/notices/NoticeToast.h"
#include "SoclevaUI/temps/Clock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDesktopServices>
#include <QTest>
#include <gtest/gtest.h>

using namespace socleva;

namespace {

// A file manager on the bus that records what it is asked to show.
class FauxGestionnaire final : public QDBusVirtualObject {
public:
    QList<QDBusMessage> appels;
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connexion) override
    {
        appels << message;
        connexion.send(message.createReply());
        return true;
    }
};

// Receives the URLs the program asks the desktop to open.
class Ouvertures : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void ouvrir(const QUrl& url) { urls << url; }
};

}  // namespace

TEST(Revele, GestionnaireDeFichiersPuisDossier)
{
    ManualClock horloge;
    Clock::install(&horloge);
    Ouvertures ouvertures;
    QDesktopServices::setUrlHandler("file", &ouvertures, "ouvrir");
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    FauxGestionnaire faux;
    ASSERT_TRUE(bus.registerVirtualObject("/org/freedesktop/FileManager1", &faux));
    ASSERT_TRUE(bus.registerService("org.freedesktop.FileManager1"));

    QWidget fenetre;
    fenetre.setGeometry(100, 100, 800, 400);
    auto* toast = new NoticeToast(&fenetre);
    toast->move(200, 250);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre, 60000));
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre.isActiveWindow(); }, 60000));

    const QUrl fichier = QUrl::fromLocalFile("/tmp/dossier des captures/capture 1.png");
    Notices::shared().success("Capture enregistrée", std::nullopt, fichier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(toast->shown());
    horloge.advance(1);
    QTest::mouseClick(toast->revealButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !faux.appels.isEmpty(); }, 60000));
    const QDBusMessage appel = faux.appels.first();
    EXPECT_EQ(appel.interface(), "org.freedesktop.FileManager1");
    EXPECT_EQ(appel.member(), "ShowItems");
    ASSERT_EQ(appel.arguments().size(), 2);
    EXPECT_EQ(appel.arguments()[0].toStringList(), QStringList{fichier.toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(ouvertures.urls.isEmpty());
    // The toast stays up and its timer keeps running.
    EXPECT_TRUE(toast->shown());
    horloge.advance(3.99);
    EXPECT_TRUE(toast->shown());
    horloge.advance(0.01);
    EXPECT_FALSE(toast->shown());

    // No file manager on the bus: the folder is opened instead.
    bus.unregisterService("org.freedesktop.FileManager1");
    bus.unregisterObject("/org/freedesktop/FileManager1");
    horloge.advance(0.35);
    Notices::shared().success("Autre", std::nullopt, fichier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(toast->shown());
    QTest::mouseClick(toast->revealButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ouvertures.urls.isEmpty(); }, 60000));
    EXPECT_EQ(ouvertures.urls.first(), QUrl::fromLocalFile("/tmp/dossier des captures"));
    EXPECT_EQ(faux.appels.size(), 1);

    QDesktopServices::unsetUrlHandler("file");
    Clock::install(nullptr);
}

#include "test_revele.moc"
