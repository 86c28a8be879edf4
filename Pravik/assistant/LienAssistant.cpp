#include "Pravik/assistant/LienAssistant.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "engine/fichiers/CauseFichier.h"
#include "SoclevaUI/notices/Notices.h"
#include "Pravik/partage/BusCapture.h"

namespace pravik::lienAssistant {

namespace {

const QString cleCoupe = QStringLiteral("assistantCoupe");

// Installed, the assistant sits beside the program; else it is looked up on
// the PATH when the session starts.
QString programmeAssistant()
{
    const QString nom = QStringLiteral("pravik-capture");
    const QString voisin = QDir(QCoreApplication::applicationDirPath()).filePath(nom);
    return QFileInfo(voisin).isExecutable() ? voisin : nom;
}

}  // namespace

QString ligneExec(QString programme)
{
    // An argument holding a reserved character goes between double quotes,
    // where ", `, $ and \ take a backslash before them.
    static const QString reserves = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (std::any_of(programme.begin(), programme.end(), [](QChar c) { return reserves.contains(c); })) {
        for (const QString& c : {QStringLiteral("\\"), QStringLiteral("\""), QStringLiteral("`"), QStringLiteral("$")})
            programme.replace(c, QStringLiteral("\\") + c);
        programme = QStringLiteral("\"%1\"").arg(programme);
    }
    // A literal % is doubled, or it would start a field code.
    programme.replace(QStringLiteral("%"), QStringLiteral("%%"));
    // The key's value is a string, read with its own escapes before the
    // quoting: every backslash is doubled, line breaks and tabs escaped.
    QString valeur;
    for (QChar c : programme) {
        switch (c.unicode()) {
        case '\\': valeur += QStringLiteral("\\\\"); break;
        case '\n': valeur += QStringLiteral("\\n"); break;
        case '\t': valeur += QStringLiteral("\\t"); break;
        case '\r': valeur += QStringLiteral("\\r"); break;
        default: valeur += c;
        }
    }
    return valeur;
}

namespace {

QByteArray entree()
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Capture de Tulza Pravik\n"
                          "Comment=Assistant de capture d’écran de Pravik\n"
                          "Exec=%1\n"
                          "Icon=fr.tulza.pravik.capture\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(ligneExec(programmeAssistant()))
        .toUtf8();
}

std::optional<QString> ecrireEntree()
{
    const QString chemin = fichierDemarrage();
    if (!QDir().mkpath(QFileInfo(chemin).path()))
        return QStringLiteral("le dossier %1 ne peut pas être créé").arg(QFileInfo(chemin).path());
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(entree()) < 0 || !fichier.commit())
        return moteur::causeFichier(fichier, moteur::Acces::ecriture);
    return std::nullopt;
}

std::optional<QString> retirerEntree()
{
    QFile fichier(fichierDemarrage());
    if (fichier.exists() && !fichier.remove())
        return moteur::causeFichier(fichier, moteur::Acces::ecriture);
    return std::nullopt;
}

// As a login item that has just been registered, the assistant runs at once.
void demarrerAssistant()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.interface()->asyncCall(QStringLiteral("StartServiceByName"), busCapture::service, 0u);
}

}  // namespace

QString fichierDemarrage()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/fr.tulza.pravik.capture.desktop");
}

bool assistantActif()
{
    QFile fichier(fichierDemarrage());
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& ligne : fichier.readAll().split('\n')) {
        // Spaces around "=" do not count in a desktop entry.
        const qsizetype egal = ligne.indexOf('=');
        if (egal < 0)
            continue;
        const QByteArray cle = ligne.left(egal).trimmed();
        const QByteArray valeur = ligne.mid(egal + 1).trimmed();
        if ((cle == "Hidden" && valeur == "true") || (cle == "X-GNOME-Autostart-enabled" && valeur == "false"))
            return false;
    }
    return true;
}

Etat& Etat::partage()
{
    static Etat etat;
    return etat;
}

bool activerAssistant(bool actif)
{
    const std::optional<QString> erreur = actif ? ecrireEntree() : retirerEntree();
    if (erreur) {
        qWarning().noquote() << QStringLiteral("Assistant de capture : %1").arg(*erreur);
    } else {
        QSettings().setValue(cleCoupe, !actif);
        if (actif)
            demarrerAssistant();
    }
    emit Etat::partage().change(assistantActif());
    return !erreur;
}

void verifierAuLancement()
{
    // An entry turned off in the desktop's start-up settings is the user's
    // choice as much as the toggle's: only a missing one is written again.
    if (QSettings().value(cleCoupe).toString() != QStringLiteral("true") && !QFileInfo::exists(fichierDemarrage()))
        activerAssistant(true);
}

void demanderCapture()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto appel =
        QDBusMessage::createMethodCall(busCapture::service, busCapture::chemin, busCapture::interface, busCapture::methode);
    auto* attente = new QDBusPendingCallWatcher(bus.asyncCall(appel), qApp);
    QObject::connect(attente, &QDBusPendingCallWatcher::finished, qApp, [](QDBusPendingCallWatcher* fin) {
        fin->deleteLater();
        if (fin->isError())
            socleva::Notices::shared().error(QStringLiteral("Capture impossible"),
                                             QStringLiteral("L’assistant de capture n’a pas pu être lancé."));
    });
}

}  // namespace pravik::lienAssistant
