#pragma once

#include "PravikCapture/plateforme/Ecrans.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

class QEventLoop;

namespace capture {

// The displays of a Wayland session, where no client may read the screen: the
// desktop's screenshot portal photographs the whole desktop into a file, which
// is cut into one photo per display. The compositor lists no windows to other
// programs, so the picker offers zones only.
class EcransPortail final : public QObject, public Ecrans {
    Q_OBJECT
public:
    explicit EcransPortail(QDBusConnection bus = QDBusConnection::sessionBus());
    Photos photographier(const std::optional<QString>& seulement) override;
    Fenetre capturerFenetre(const FenetreVisible& fenetre, double echelle) override;
    void terminerCapture() override;

    // Whether this session is a Wayland one, whose screen only the portal reads.
    static bool sessionWayland();

private Q_SLOTS:
    void recevoir(const QDBusMessage& reponse);

private:
    moteur::ResultatDe<QImage, QString> photoDuBureau();
    moteur::ResultatDe<QImage, QString> lire(const QVariantMap& resultats);

    QDBusConnection bus_;
    QString demande_;  // the request path whose answer is awaited; empty between photos
    std::optional<QDBusMessage> reponse_;
    QEventLoop* attente_ = nullptr;
};

}  // namespace capture
