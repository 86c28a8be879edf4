#include "PravikCapture/plateforme/DemandeCaptureDBus.h"

#include "Pravik/partage/BusCapture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

namespace capture {

// The object exported on the bus. The request carries nothing and answers
// nothing; any program of the user's session may send it, as any may press the
// shortcut.
class DemandeCaptureDBus::Objet final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "fr.tulza.pravik.capture")
public:
    std::function<void()> capturer;

public slots:
    Q_SCRIPTABLE void Capturer()
    {
        if (capturer)
            capturer();
    }
};

DemandeCaptureDBus::DemandeCaptureDBus() : objet_(std::make_unique<Objet>()) {}

DemandeCaptureDBus::~DemandeCaptureDBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.unregisterObject(pravik::busCapture::chemin);
}

pravik::OuvertureInstance DemandeCaptureDBus::ouvrir()
{
    return pravik::ouvrirInstance(objet_.get(), pravik::busCapture::chemin, pravik::busCapture::service,
                                  QDBusConnection::ExportScriptableSlots);
}

void DemandeCaptureDBus::ecouter(std::function<void()> capturer)
{
    objet_->capturer = std::move(capturer);
}

bool DemandeCaptureDBus::transmettre()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto appel =
        QDBusMessage::createMethodCall(pravik::busCapture::service, pravik::busCapture::chemin, pravik::busCapture::interface, pravik::busCapture::methode);
    return bus.isConnected() && bus.call(appel).type() == QDBusMessage::ReplyMessage;
}

}  // namespace capture

#include "DemandeCaptureDBus.moc"
