#include "Annotation/RemisePravik.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>

#include "Annotation/DossierCaptures.h"
#include "partage/BusPravik.h"

namespace remisePravik {

moteur::ResultatFichier<QString> ecrirePaquet(const moteur::Pravik& pravik, const QString& nom)
{
    auto paquet = moteur::Pravik::paquet(pravik.instantane());
    if (!paquet)
        return paquet.erreur();
    // The empty folder reserves the name; the package is swapped in for it whole.
    auto chemin = dossierCaptures::reserverDossier(nom, QStringLiteral("pravik"));
    if (!chemin)
        return chemin.erreur();
    auto ecrit = paquet->ecrire(*chemin);
    if (!ecrit) {
        QDir(*chemin).removeRecursively();
        return ecrit.erreur();
    }
    return *chemin;
}

QDBusPendingCall demanderOuverture(const QString& chemin)
{
    QDBusMessage appel = QDBusMessage::createMethodCall(busPravik::service, busPravik::chemin,
                                                        busPravik::interfaceDocuments, busPravik::methodeOuvrirCopie);
    appel << chemin;
    return QDBusConnection::sessionBus().asyncCall(appel);
}

}  // namespace remisePravik
