#include "PravikCapture/plateforme/AppelPravik.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include "Pravik/partage/BusPravik.h"

namespace capture {

namespace {

// How long a program started here is given to take its name on the bus: a
// busy machine can take tens of seconds to start it.
constexpr int attenteNomMs = 60000;

// The bus could not start the program: it knows no ".service" file for its
// name, or the one it knows did not start it.
bool pasDemarre(const QDBusError& erreur)
{
    return erreur.type() == QDBusError::ServiceUnknown ||
           erreur.name().startsWith(QStringLiteral("org.freedesktop.DBus.Error.Spawn"));
}

}  // namespace

AppelPravik::AppelPravik(const QDBusMessage& appel, QObject* parent) : QObject(parent), appel_(appel)
{
    envoyer();
}

QString AppelPravik::programme()
{
    const QDir ici(QCoreApplication::applicationDirPath());
    for (const char* chemin : {"pravik", PRAVIK_PROGRAMME_CONSTRUCTION}) {
        const QFileInfo candidat(ici.filePath(QString::fromUtf8(chemin)));
        if (candidat.isFile() && candidat.isExecutable())
            return candidat.absoluteFilePath();
    }
    return {};
}

void AppelPravik::envoyer()
{
    auto* reponse = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(appel_), this);
    connect(reponse, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* fin) {
        fin->deleteLater();
        const QDBusError erreur = fin->error();
        if (!lance_ && pasDemarre(erreur))
            lancer(erreur);
        else
            terminer(erreur);
    });
}

void AppelPravik::lancer(const QDBusError& refus)
{
    lance_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Watched before the program starts: its name cannot be taken unseen.
    veille_ = new QDBusServiceWatcher(pravik::busPravik::service, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(veille_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (cesserVeille())
            envoyer();
    });
    // Another launch may have taken the name since the bus refused.
    if (bus.interface() && bus.interface()->isServiceRegistered(pravik::busPravik::service).value()) {
        cesserVeille();
        envoyer();
        return;
    }
    // Started directly, never through a shell, from a path found beside the
    // assistant alone; in the user's home, not wherever the assistant was started.
    const QString chemin = programme();
    if (chemin.isEmpty() || !QProcess::startDetached(chemin, {}, QDir::homePath())) {
        qWarning().noquote() << "Tulza Pravik n’a pas pu être lancé :"
                             << (chemin.isEmpty() ? QStringLiteral("programme introuvable") : chemin);
        cesserVeille();
        terminer(refus);
        return;
    }
    QTimer::singleShot(attenteNomMs, veille_, [this, refus] {
        if (!cesserVeille())
            return;
        qWarning().noquote() << "Tulza Pravik lancé n’a pas pris son nom sur le bus";
        terminer(refus);
    });
}

bool AppelPravik::cesserVeille()
{
    if (!veille_)
        return false;
    veille_->disconnect(this);
    veille_->deleteLater();  // its timer goes with it
    veille_ = nullptr;
    return true;
}

void AppelPravik::terminer(const QDBusError& erreur)
{
    emit fini(erreur);
    deleteLater();
}

}  // namespace capture
