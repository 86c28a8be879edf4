/*
 * Sends the capture request as a one-way message: send() waits for no reply.
 */
#include "partage/BusCapture.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace busCapture {

void demanderCapture()
{
    QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(service, chemin, interface, methode));
}

}  // namespace busCapture
