#include "Pravik/application/InstanceUnique.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QMetaObject>

#include "Pravik/fenetre/ControleurDocuments.h"
#include "engine/fichiers/CauseFichier.h"
#include "Pravik/partage/BusPravik.h"

namespace pravik {

namespace {

// In place of the empty reply the bus would send.
void repondreErreur(const QDBusMessage& appel, QDBusError::ErrorType erreur, const QString& message)
{
    appel.setDelayedReply(true);
    QDBusConnection::sessionBus().send(appel.createErrorReply(erreur, message));
}

// The desktop's standard interface of a running application. Any program of
// the user's session may call it, as any may launch the program. Opening runs
// on the next turn of the event loop: an alert about a file that cannot be
// read must not hold the caller's reply.
class AdaptateurApplication final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit AdaptateurApplication(QObject* objet) : QDBusAbstractAdaptor(objet) {}

public slots:
    void Activate(const QVariantMap&)
    {
        QMetaObject::invokeMethod(&PravikApp::partage(), [] { PravikApp::partage().activer(); }, Qt::QueuedConnection);
    }
    void Open(const QStringList& uris, const QVariantMap&, const QDBusMessage& appel)
    {
        for (const QString& uri : uris)
            if (PravikApp::tropLong(uri)) {
                repondreErreur(appel, QDBusError::InvalidArgs,
                               QStringLiteral("Adresse trop longue\u00a0: %1").arg(moteur::nomAffichable(uri)));
                return;
            }
        const PravikApp::Demande demande = PravikApp::lireUris(uris);
        QMetaObject::invokeMethod(
            &PravikApp::partage(), [demande] { PravikApp::partage().recevoir(demande); }, Qt::QueuedConnection);
    }
    // The program declares no actions.
    void ActivateAction(const QString& action, const QVariantList&, const QVariantMap&, const QDBusMessage& appel)
    {
        repondreErreur(appel, QDBusError::InvalidArgs, QStringLiteral("Action inconnue\u00a0: %1").arg(moteur::nomAffichable(action)));
    }
};

// The capture assistant's hand-off. The package is read before the reply, so
// that the sender may delete it once answered; a failure is the caller's to
// tell (its capture is still there). The token names the hand-off: the same
// token twice makes one document.
class AdaptateurDocuments final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "fr.tulza.pravik.Documents")
public:
    explicit AdaptateurDocuments(QObject* objet) : QDBusAbstractAdaptor(objet) {}

public slots:
    void OuvrirCopie(const QString& chemin, const QString& jeton, const QDBusMessage& appel)
    {
        // Bounded as Open is: a token is kept as a key while its document
        // is open, and neither is shown whole.
        for (const auto& [texte, refus] : {std::pair{&chemin, QStringLiteral("Chemin trop long\u00a0: %1")},
                                           std::pair{&jeton, QStringLiteral("Jeton trop long\u00a0: %1")}})
            if (PravikApp::tropLong(*texte)) {
                repondreErreur(appel, QDBusError::InvalidArgs, refus.arg(moteur::nomAffichable(*texte)));
                return;
            }
        // A relative path would be read from this program's working folder,
        // not the sender's.
        if (!QDir::isAbsolutePath(chemin)) {
            repondreErreur(appel, QDBusError::InvalidArgs,
                           QStringLiteral("Chemin relatif refusé\u00a0: %1").arg(moteur::nomAffichable(chemin)));
            return;
        }
        auto ouvert = ControleurDocuments::partage().ouvrirCopie(chemin, jeton);
        if (!ouvert)
            repondreErreur(appel, QDBusError::Failed, ouvert.erreur().message);
    }
};

}  // namespace

class InstanceUnique::Objet final : public QObject {
public:
    Objet()
    {
        new AdaptateurApplication(this);
        new AdaptateurDocuments(this);
    }
};

InstanceUnique::InstanceUnique() : objet_(std::make_unique<Objet>()) {}

InstanceUnique::~InstanceUnique()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.unregisterObject(busPravik::chemin);
}

OuvertureInstance InstanceUnique::ouvrir()
{
    return ouvrirInstance(objet_.get(), busPravik::chemin, busPravik::service, QDBusConnection::ExportAdaptors);
}

InstanceUnique::Transmission InstanceUnique::transmettre(const PravikApp::Demande& demande)
{
    const QStringList uris = PravikApp::versUris(demande);
    QDBusMessage appel = QDBusMessage::createMethodCall(busPravik::service, busPravik::chemin,
                                                        busPravik::interfaceApplication,
                                                        uris.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
    if (uris.isEmpty())
        appel << QVariantMap();
    else
        appel << uris << QVariantMap();
    appel.setAutoStartService(false);
    // A connection of its own, closed once answered: the program this launch
    // may become claims its name on the default one.
    const QString nom = QStringLiteral("pravik-transmission");
    QDBusMessage reponse;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, nom);
        if (bus.isConnected())
            reponse = bus.call(appel);
    }
    QDBusConnection::disconnectFromBus(nom);
    if (reponse.type() == QDBusMessage::ReplyMessage)
        return Transmission::transmise;
    const QString erreur = reponse.errorName();
    const bool personne = reponse.type() == QDBusMessage::InvalidMessage
                          || erreur == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")
                          || erreur == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
    return personne ? Transmission::sansProgramme : Transmission::refusee;
}

}  // namespace pravik

#include "InstanceUnique.moc"
