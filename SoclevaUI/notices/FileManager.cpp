/*
 * Asks the desktop's file manager over D-Bus to select a file. Without a session bus the folder
 * opens at once; with one, it opens only if the reply turns out to be an error.
 */
#include "SoclevaUI/notices/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

namespace socleva {

namespace {
void ouvrirDossier(const QUrl& fichier)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fichier.toLocalFile()).absolutePath()));
}
}  // namespace

void showInFileManager(const QUrl& fichier)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ouvrirDossier(fichier);
    QDBusMessage appel = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems expects URIs, not paths, so the URL travels fully encoded, a space as %20.
    appel << QStringList{fichier.toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: a file manager that takes its time to start never freezes the window.
    auto* attente = new QDBusPendingCallWatcher(bus.asyncCall(appel));
    QObject::connect(attente, &QDBusPendingCallWatcher::finished, attente, [fichier](QDBusPendingCallWatcher* w) {
        if (w->isError())
            ouvrirDossier(fichier);
        // The watcher has no parent and must free itself, but later, since its own signal is still
        // running here.
        w->deleteLater();
    });
}

}  // namespace socleva
