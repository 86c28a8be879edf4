/*
 * Works in two steps, object then name, and undoes the first when the second fails.
 */
#include "Pravik/partage/OuvertureInstance.h"

#include <QDBusConnectionInterface>

namespace pravik {

OuvertureInstance ouvrirInstance(QObject* objet, const QString& chemin, const QString& service,
                                 QDBusConnection::RegisterOptions exporter)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A path already taken on this connection also ends here, before the name is asked for.
    if (!bus.isConnected() || !bus.registerObject(chemin, objet, exporter))
        return OuvertureInstance::impossible;
    const auto reponse = bus.interface()->registerService(service, QDBusConnectionInterface::DontQueueService,
                                                         QDBusConnectionInterface::DontAllowReplacement);
    // Validity is tested first: a failed call carries no usable value.
    if (reponse.isValid() && reponse.value() == QDBusConnectionInterface::ServiceRegistered)
        return OuvertureInstance::ouverte;
    bus.unregisterObject(chemin);
    // A valid reply here means another owner kept the name.
    return reponse.isValid() ? OuvertureInstance::dejaOuverte : OuvertureInstance::impossible;
}

}  // namespace pravik
