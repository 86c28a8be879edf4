// The real pravik-capture beside a StatusNotifier host (a watcher of the
// test's own on a private session bus, as desktops with such trays have):
// the item it registers names the symbolic icon and titles the assistant.
#include "BusPrive.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What trays' hosts publish: the watcher with which items register.
class Veilleur : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hoteInscrit)
    Q_PROPERTY(int ProtocolVersion READ version)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ elements)

public:
    // Claims a host although none registers in this test, for a program that asks before it
    // registers its item.
    bool hoteInscrit() const { return true; }
    int version() const { return 0; }
    QStringList elements() const { return elements_; }

public slots:
    // The slot's name is the D-Bus method's name, as the object is exported with its slots. The
    // text is kept as received and later used as the service to call.
    void RegisterStatusNotifierItem(const QString& service) { elements_.append(service); }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    QStringList elements_;
};

// Asks the item through the standard Properties interface. The value comes wrapped in a
// QDBusVariant; an error reply holds none, so the result is an invalid QVariant, whose text is
// empty and fails the comparison.
QVariant propriete(QDBusConnection& bus, const QString& service, const QString& nom)
{
    QDBusMessage appel = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    appel << QStringLiteral("org.kde.StatusNotifierItem") << nom;
    const QDBusMessage reponse = bus.call(appel, QDBus::Block, 30000);
    return reponse.arguments().value(0).value<QDBusVariant>().variant();
}

TEST(PlateauStatusNotifier, LElementNommeLIconeSymboliqueEtLAssistant)
{
    BusPrive prive(QStringLiteral(PRAVIK_SERVICES));
    ASSERT_TRUE(prive.pret());
    QDBusConnection bus = QDBusConnection::connectToBus(prive.adresse(), QStringLiteral("plateau"));
    ASSERT_TRUE(bus.isConnected());
    Veilleur veilleur;
    // The object is exported before the name is taken, and both before the program starts: whoever
    // sees the name finds the watcher answering.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &veilleur,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));

    QProcess assistant;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is kept, since setProcessEnvironment replaces it whole. The bus
    // address alone differs, which leads the program to this watcher.
    environnement.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), prive.adresse());
    assistant.setProcessEnvironment(environnement);
    assistant.setProcessChannelMode(QProcess::ForwardedChannels);
    assistant.start(QStringLiteral(PRAVIK_CAPTURE), {});
    // Waits with the event loop running, without which the item's registration would not reach the
    // slot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !veilleur.elements().isEmpty(); }, 60000));
    const QString element = veilleur.elements().constFirst();
    EXPECT_EQ(propriete(bus, element, QStringLiteral("IconName")).toString(),
              QStringLiteral("fr.tulza.pravik.capture-symbolic"));
    EXPECT_EQ(propriete(bus, element, QStringLiteral("Title")).toString(), QStringLiteral("Capture de Tulza Pravik"));
    assistant.terminate();
    // Gives the program 30 seconds to end by itself before killing it, so that it does not outlive
    // the test.
    if (!assistant.waitForFinished(30000)) {
        assistant.kill();
        assistant.waitForFinished(30000);
    }
}

}  // namespace

#include "test_plateau.moc"
