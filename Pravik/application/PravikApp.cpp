#include "Pravik/application/PravikApp.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QTimer>

#include "Pravik/accueil/Accueil.h"
#include "Pravik/assistant/LienAssistant.h"
#include "Pravik/documents/CheminOctets.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "engine/fichiers/CauseFichier.h"
#include "Pravik/miseajour/MisesAJour.h"
#include "SoclevaUI/bureau/Composition.h"
#include "Pravik/requetes/RecepteurRequetes.h"

namespace pravik {

namespace {

// Whether `texte` is refused for its length, said in the log.
bool ecarte(const QString& texte)
{
    if (!PravikApp::tropLong(texte))
        return false;
    qWarning().noquote() << QStringLiteral("Pravik : demande de %1 caractères ignorée : %2")
                                .arg(texte.size())
                                .arg(moteur::nomAffichable(texte));
    return true;
}

void ajouterArgument(PravikApp::Demande& demande, const QString& argument)
{
    if (ecarte(argument))
        return;
    if (RecepteurRequetes::estLien(argument))
        demande.requetes.append(argument);
    else if (const QString chemin = cheminDepuisUri(argument); !chemin.isEmpty())
        demande.fichiers.append(chemin);
    else if (!argument.startsWith(QLatin1Char('-')))
        demande.fichiers.append(cheminAbsolu(argument));
}

}  // namespace

PravikApp& PravikApp::partage()
{
    static PravikApp app;
    return app;
}

PravikApp::Demande PravikApp::lireArguments(const QStringList& arguments)
{
    Demande demande;
    for (const QString& argument : arguments)
        ajouterArgument(demande, argument);
    return demande;
}

PravikApp::Demande PravikApp::lireUris(const QStringList& uris)
{
    Demande demande;
    for (const QString& uri : uris) {
        if (ecarte(uri))
            continue;
        if (RecepteurRequetes::estLien(uri))
            demande.requetes.append(uri);
        else if (const QString chemin = cheminDepuisUri(uri); !chemin.isEmpty())
            demande.fichiers.append(chemin);
    }
    return demande;
}

QStringList PravikApp::versUris(const Demande& demande)
{
    QStringList uris;
    for (const QString& fichier : demande.fichiers)
        uris.append(uriDuChemin(cheminAbsolu(fichier)));
    return uris + demande.requetes;
}

void PravikApp::lancer(const Demande& demande)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(this);
    recevoir(demande);
    if (ControleurDocuments::partage().fenetres().isEmpty())
        montrerAccueil();
    // The first window goes to the display now, and is put on screen while
    // the rest, which the window does not wait for, is done.
    socleva::flushToDisplay();
    QTimer::singleShot(0, qApp, [] {
        lienAssistant::verifierAuLancement();
        MisesAJour::partage().demarrer();
    });
}

void PravikApp::recevoir(const Demande& demande)
{
    // A failure does not stop the openings that follow: all of them are told
    // in one alert that waits for no answer.
    for (const QString& fichier : demande.fichiers)
        if (auto ouvert = ControleurDocuments::partage().essayerOuvrir(fichier); !ouvert)
            ControleurDocuments::partage().signalerEchec(ouvert.erreur().message);
    for (const QString& requete : demande.requetes)
        recevoirRequete(requete);
}

void PravikApp::activer()
{
    QWidget* devant = QApplication::activeWindow();
    if (!devant) {
        const auto fenetres = ControleurDocuments::partage().fenetres();
        devant = fenetres.isEmpty() ? nullptr : fenetres.last();
    }
    if (!devant) {
        montrerAccueil();
        return;
    }
    devant->show();
    devant->raise();
    devant->activateWindow();
}

void PravikApp::definirAccueil(std::function<void()> montrer)
{
    accueil_ = std::move(montrer);
}

void PravikApp::montrerAccueil()
{
    if (accueil_)
        accueil_();
    else
        ControleurDocuments::partage().nouveau();
}

void PravikApp::recevoirRequete(const QString& requete)
{
    RecepteurRequetes::partage().recevoir(requete);
}

bool PravikApp::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::Quit) {
        fin_ = true;
    } else if (auto* fenetre = qobject_cast<QWidget*>(objet);
               evenement->type() == QEvent::Hide && fenetre && fenetre->isWindow() && fenetre->isHidden()) {
        // Closed, not minimised. Weighed once the close is over: by then a
        // window that takes its place (a document read again, a document
        // opened from the home window) shows.
        const bool document = qobject_cast<FenetreDocument*>(fenetre);
        if (document || qobject_cast<Accueil*>(fenetre))
            QMetaObject::invokeMethod(this, [this, document] { apresFermeture(document); }, Qt::QueuedConnection);
    }
    return false;
}

void PravikApp::apresFermeture(bool document)
{
    // "Quitter" closes every window on its way out: nothing comes back then.
    if (fin_ || !ControleurDocuments::partage().fenetres().isEmpty())
        return;
    if (document)
        montrerAccueil();
    else
        QCoreApplication::quit();
}

}  // namespace pravik
