#pragma once

#include <QDBusConnection>
#include <QString>

class QObject;

namespace pravik {

// How a program's claim to its name on the session bus turned out; the name
// keeps each program to one instance per session.
enum class OuvertureInstance {
    ouverte,      // the name is ours: this process is the running instance
    dejaOuverte,  // another process owns it
    impossible,   // no session bus: this process runs on its own, unreachable
};

// Exports `objet` at `chemin` on the session bus, then claims `service` there,
// neither queueing for it nor taking it from its owner. The object comes first,
// so that a call queued by the bus while it started the program is delivered
// as soon as the name is ours; when the name is not ours, the object is taken
// back off the bus.
OuvertureInstance ouvrirInstance(QObject* objet, const QString& chemin, const QString& service,
                                 QDBusConnection::RegisterOptions exporter);

}  // namespace pravik
