#include "application/PravikApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "assistant/LienAssistant.h"
#include "documents/ControleurDocuments.h"
#include "fenetre/FenetreDocument.h"
#include "miseajour/MisesAJour.h"
#include "requetes/RecepteurRequetes.h"

namespace pravik {

namespace {

void ajouterArgument(PravikApp::Demande& demande, const QString& argument)
{
    const QUrl url(argument);
    if (RecepteurRequetes::estLien(argument))
        demande.requetes.append(argument);
    else if (url.isLocalFile())
        demande.fichiers.append(url.toLocalFile());
    else if (!argument.startsWith(QLatin1Char('-')))
        demande.fichiers.append(QFileInfo(argument).absoluteFilePath());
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
        const QUrl url(uri);
        if (RecepteurRequetes::estLien(uri))
            demande.requetes.append(uri);
        else if (url.isLocalFile())
            demande.fichiers.append(url.toLocalFile());
    }
    return demande;
}

QStringList PravikApp::versUris(const Demande& demande)
{
    QStringList uris;
    for (const QString& fichier : demande.fichiers)
        uris.append(QUrl::fromLocalFile(QFileInfo(fichier).absoluteFilePath()).toString(QUrl::FullyEncoded));
    return uris + demande.requetes;
}

void PravikApp::lancer(const Demande& demande)
{
    recevoir(demande);
    if (ControleurDocuments::partage().fenetres().isEmpty())
        montrerAccueil();
    lienAssistant::verifierAuLancement();
    MisesAJour::partage().demarrer();
}

void PravikApp::recevoir(const Demande& demande)
{
    for (const QString& fichier : demande.fichiers)
        ControleurDocuments::partage().ouvrir(fichier);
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

}  // namespace pravik
