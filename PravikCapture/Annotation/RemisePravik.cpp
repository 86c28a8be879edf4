/*
 * Hands a drawing to the drawing program as a package folder and deals with the outcome. The path
 * from ecrirePaquet goes into demanderOuverture, and once the call has finished the same path and
 * the resulting error go to oublierPaquet. The error's type decides both the message shown and
 * whether the folder is deleted, with NoReply, Timeout and TimedOut together meaning that no
 * answer came.
 */
#include "PravikCapture/Annotation/RemisePravik.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDebug>
#include <QDBusMessage>
#include <QDir>

#include "PravikCapture/Annotation/DossierCaptures.h"
#include "Pravik/partage/BusPravik.h"

namespace capture::remisePravik {

moteur::ResultatFichier<QString> ecrirePaquet(const moteur::Pravik& pravik, const QString& nom)
{
    // Built before any folder is reserved, so a failure here leaves nothing on disk.
    auto paquet = moteur::Pravik::paquet(pravik.instantane());
    if (!paquet)
        return paquet.erreur();
    // The empty folder reserves the name; the package is swapped in for it whole.
    auto chemin = dossierCaptures::reserverDossier(nom, QStringLiteral("pravik"));
    if (!chemin)
        return chemin.erreur();
    auto ecrit = paquet->ecrire(*chemin);
    if (!ecrit) {
        // Otherwise the reserved folder would stay behind and keep its name taken.
        QDir(*chemin).removeRecursively();
        return ecrit.erreur();
    }
    return *chemin;
}

AppelPravik* demanderOuverture(const QString& chemin, const QString& jeton, QObject* parent)
{
    QDBusMessage appel = QDBusMessage::createMethodCall(pravik::busPravik::service, pravik::busPravik::chemin,
                                                        pravik::busPravik::interfaceDocuments, pravik::busPravik::methodeOuvrirCopie);
    // The path comes first, then the token, which the panel reuses while its drawing is unchanged.
    appel << chemin << jeton;
    return new AppelPravik(appel, parent);
}

QString messageEchec(const QDBusError& erreur)
{
    // The log keeps the raw error name and text, which most of the messages below leave out.
    qWarning().noquote() << "Remise à Tulza Pravik impossible :" << erreur.name() << erreur.message();
    const QString garde = QStringLiteral("\n\nLa capture et ses annotations restent ici.");
    switch (erreur.type()) {
    case QDBusError::Failed:
        // The program's own words, about the package it could not read.
        return QStringLiteral("Tulza Pravik n’a pas pu ouvrir la capture\u00a0: %1").arg(erreur.message()) + garde;
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut: {
        // No answer: the program is stuck, or it went while reading.
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        // A service name still on the bus means the program is running but silent; otherwise it
        // has gone. The interface pointer is null when there is no bus connection, and the second
        // message is then used.
        if (bus && bus->isServiceRegistered(pravik::busPravik::service).value())
            return QStringLiteral("Tulza Pravik ne répond pas. Réessayez dans un moment\u00a0: la capture ne s’y ouvrira "
                                  "qu’une fois.") + garde;
        return QStringLiteral("Tulza Pravik s’est fermé avant d’ouvrir la capture.") + garde;
    }
    case QDBusError::ServiceUnknown:
        return QStringLiteral("Tulza Pravik n’a pas pu être lancé.") + garde;
    default:
        // Spawn failures come as errors of their own that Qt does not name.
        if (erreur.name().startsWith(QStringLiteral("org.freedesktop.DBus.Error.Spawn")))
            return QStringLiteral("Tulza Pravik n’a pas pu être lancé.") + garde;
        return QStringLiteral("La capture n’a pas pu être transmise à Tulza Pravik.") + garde;
    }
}

void oublierPaquet(const QString& chemin, const QDBusError& erreur)
{
    // After a missing answer the program may still be about to read the package, so the folder
    // stays. Any other outcome removes it, success included, since an error that is not set has
    // the type NoError.
    const auto type = erreur.type();
    if (type != QDBusError::NoReply && type != QDBusError::Timeout && type != QDBusError::TimedOut)
        QDir(chemin).removeRecursively();
}

}  // namespace capture::remisePravik
