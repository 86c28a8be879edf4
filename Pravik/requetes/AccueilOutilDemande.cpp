/*
 * Turns a pending tool request into a chosen tool in the window of the file it names. Showing the
 * window, or the arrival of a request, schedules a short-delayed check; the check asks the shared
 * receiver for a request matching the window's file, and a match selects the tool or sheet, then
 * brings the window forward. Taking a request removes it from the receiver, so overlapping checks
 * apply it once.
 */
#include "Pravik/requetes/AccueilOutilDemande.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "SoclevaUI/notices/Notices.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/requetes/RecepteurRequetes.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "SoclevaUI/temps/Clock.h"

namespace pravik {

namespace {

void choisir(Atelier& atelier, Outil outil)
{
    atelier.setOutil(outil);
    if (!atelier.colonneVisible())
        atelier.setColonneVisible(true);
}

struct Indication {
    QString titre;
    std::optional<QString> detail;
};

// The window of the file asked for comes in front of the others. Only the
// window in front shows notices: the hint waits until it is there, or it
// would show in the window the user was looking at.
void amenerDevant(QWidget& fenetre, const std::optional<Indication>& indication)
{
    // Holds the hint by value, since the copy kept by the connection below outlives this call.
    const auto dire = [indication] {
        if (indication)
            socleva::Notices::shared().info(indication->titre, indication->detail);
    };
    // A window already in front needs no wait; a hidden one is neither raised nor waited for.
    if (!fenetre.isVisible() || fenetre.isActiveWindow()) {
        dire();
        return;
    }
    // Child of the window and context of the connection: a window destroyed before it becomes
    // active takes the waiting hint with it. Deleting it at the first activation ends the
    // connection, so the hint shows once.
    auto* attente = new QObject(&fenetre);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, attente, [&fenetre, attente, dire] {
        if (!fenetre.isActiveWindow())
            return;
        dire();
        delete attente;
    });
    fenetre.raise();
    fenetre.activateWindow();
}

}  // namespace

AccueilOutilDemande::AccueilOutilDemande(QWidget& fenetre, DocumentPravik& document)
    : QObject(&fenetre), document_(document)
{
    fenetre.installEventFilter(this);
    connect(&RecepteurRequetes::partage(), &RecepteurRequetes::nouvelle, this, [this] { programmer(0.1); });
}

std::optional<QString> AccueilOutilDemande::fichier(const DocumentPravik& document)
{
    if (!document.fichier().isEmpty())
        return document.fichier();
    return document.source();
}

void AccueilOutilDemande::verifier(Editeur& editeur, const std::optional<QString>& fichier)
{
    // The request is used up here even when its name turns out to be unknown.
    if (auto nom = RecepteurRequetes::partage().prendreDemande(fichier))
        appliquerOutil(*nom, editeur);
}

bool AccueilOutilDemande::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::Show && objet == parent())
        programmer(0.35);
    // False lets the window go on to handle the event itself.
    return false;
}

void AccueilOutilDemande::programmer(double secondes)
{
    socleva::Clock::current().after(secondes, this,
                                    [&editeur = document_.editeur(), f = fichier(document_)] { verifier(editeur, f); });
}

void appliquerOutil(const QString& nom, Editeur& editeur)
{
    Atelier& atelier = editeur.atelier();
    std::optional<Indication> indication;
    if (nom == QStringLiteral("recadrer")) {
        choisir(atelier, Outil::zone);
        indication = Indication{QStringLiteral("Tracez la zone à garder"), QStringLiteral("Puis «\u00a0Recadrer\u00a0» ou Ctrl+Maj+K.")};
    } else if (nom == QStringLiteral("annoter")) {
        choisir(atelier, Outil::fleche);
    } else if (nom == QStringLiteral("masquer")) {
        choisir(atelier, Outil::flou);
        indication = Indication{QStringLiteral("Passez le flou sur ce qu'il faut cacher"), std::nullopt};
    } else if (nom == QStringLiteral("lumiere")) {
        atelier.setFeuille(FeuilleReglage::lumiere);
    } else {
        // Returns before the window is raised, so an unknown name does not pull it forward.
        return;
    }
    amenerDevant(*editeur.vue().window(), indication);
}

}  // namespace pravik
