#include "PravikCapture/plateforme/EcransPortail.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace capture {

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString objet = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interfaceDemande = QStringLiteral("org.freedesktop.portal.Request");

// The desktop may ask the user before its first screenshot: the wait allows
// for that answer, and still ends if the portal never replies.
constexpr int attenteMaximale = 120'000;

// The path on which the portal answers a request made with `jeton`: the
// caller's unique name without its ':', dots as underscores.
QString cheminDemande(const QDBusConnection& bus, const QString& jeton)
{
    QString appelant = bus.baseService().mid(1);
    appelant.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/request/%2/%3").arg(objet, appelant, jeton);
}

// Whether the portal's file lies where throw-away files go (its runtime
// folder or the temporary one): only those are ours to delete.
bool jetable(const QString& chemin)
{
    const QString reel = QFileInfo(chemin).canonicalFilePath();
    for (const QString& dossier : {QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), QDir::tempPath()}) {
        const QString racine = QFileInfo(dossier).canonicalFilePath();
        if (!racine.isEmpty() && reel.startsWith(racine + QLatin1Char('/')))
            return true;
    }
    return false;
}

// The whole desktop's area in points.
QRect bureau()
{
    QRect r;
    for (const QScreen* ecran : QGuiApplication::screens())
        r |= ecran->geometry();
    return r;
}

}  // namespace

EcransPortail::EcransPortail(QDBusConnection bus) : bus_(std::move(bus)) {}

bool EcransPortail::sessionWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland")
           || (qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

Ecrans::Photos EcransPortail::photographier(const std::optional<QString>& seulement)
{
    const auto photo = photoDuBureau();
    if (!photo.ok())
        return photo.erreur();
    // The photo covers the desktop's area, in pixels of its own scale.
    const QRect tout = bureau();
    const double echelle = double(photo->width()) / tout.width();
    std::vector<PhotoEcran> photos;
    for (QScreen* ecran : QGuiApplication::screens()) {
        const auto id = identifiantEcran(ecran);
        if (!id || (seulement && *seulement != *id))
            continue;
        const QRectF g = QRectF(ecran->geometry().translated(-tout.topLeft()));
        const QRect part = QRectF(g.topLeft() * echelle, g.size() * echelle).toRect();
        QImage image = photo->copy(part);
        const QSize taille = (QSizeF(ecran->size()) * ecran->devicePixelRatio()).toSize();
        if (image.size() != taille)
            image = image.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        photos.push_back({ecran, std::move(image), {}});
    }
    return photos;
}

moteur::ResultatDe<QImage, QString> EcransPortail::photoDuBureau()
{
    if (attente_)
        return QStringLiteral("une photo de l’écran est déjà demandée.");
    if (!bus_.isConnected())
        return QStringLiteral("pas de bus de session pour joindre le portail de capture.");

    // The answer can come before the call returns: listen first.
    const QString jeton = QStringLiteral("pravik%1").arg(QRandomGenerator::global()->generate());
    demande_ = cheminDemande(bus_, jeton);
    bus_.connect(service, demande_, interfaceDemande, QStringLiteral("Response"), this, SLOT(recevoir(QDBusMessage)));
    reponse_.reset();

    QDBusMessage appel = QDBusMessage::createMethodCall(service, objet, QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                        QStringLiteral("Screenshot"));
    appel << QString() << QVariantMap{{QStringLiteral("handle_token"), jeton}, {QStringLiteral("interactive"), false}};
    QEventLoop boucle;
    attente_ = &boucle;
    QString echec = QStringLiteral("le portail de capture n’a pas répondu.");
    QDBusPendingCallWatcher appele(bus_.asyncCall(appel));
    connect(&appele, &QDBusPendingCallWatcher::finished, &boucle, [&] {
        const QDBusPendingReply<QDBusObjectPath> r = appele;
        if (r.isError()) {
            echec = QStringLiteral("le portail de capture est injoignable (%1).").arg(r.error().message());
            boucle.quit();
        }
    });
    QTimer::singleShot(attenteMaximale, &boucle, &QEventLoop::quit);
    boucle.exec();
    attente_ = nullptr;
    bus_.disconnect(service, demande_, interfaceDemande, QStringLiteral("Response"), this, SLOT(recevoir(QDBusMessage)));
    demande_.clear();

    if (!reponse_)
        return echec;
    const QList<QVariant> arguments = reponse_->arguments();
    if (arguments.size() < 2 || arguments[0].toUInt() != 0)
        return QStringLiteral("la photo de l’écran a été refusée.");
    return lire(qdbus_cast<QVariantMap>(arguments[1]));
}

moteur::ResultatDe<QImage, QString> EcransPortail::lire(const QVariantMap& resultats)
{
    // Only a file of this machine is read, never a remote or other location.
    const QUrl uri(resultats.value(QStringLiteral("uri")).toString());
    const QString chemin = uri.toLocalFile();
    if (!uri.isLocalFile() || !uri.host().isEmpty() || !QFileInfo(chemin).isFile())
        return QStringLiteral("le portail n’a pas rendu de fichier local.");
    const QImage image(chemin, "PNG");
    if (jetable(chemin))
        QFile::remove(chemin);
    if (image.isNull())
        return QStringLiteral("la photo rendue par le portail est illisible.");
    return image;
}

void EcransPortail::recevoir(const QDBusMessage& reponse)
{
    if (!attente_ || reponse.path() != demande_)
        return;
    reponse_ = reponse;
    attente_->quit();
}

Ecrans::Fenetre EcransPortail::capturerFenetre(const FenetreVisible&, double)
{
    // No window is ever listed here, so none can be picked.
    return QStringLiteral("une fenêtre seule ne peut pas être capturée sous Wayland.");
}

void EcransPortail::terminerCapture() {}

}  // namespace capture
