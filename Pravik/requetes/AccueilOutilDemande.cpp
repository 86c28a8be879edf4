#include "requetes/AccueilOutilDemande.h"

#include <QEvent>
#include <QWidget>

#include "documents/DocumentPravik.h"
#include "documents/Editeur.h"
#include "notices/Notices.h"
#include "outils/Atelier.h"
#include "requetes/RecepteurRequetes.h"
#include "temps/Clock.h"

namespace pravik {

namespace {

void choisir(Atelier& atelier, Outil outil)
{
    atelier.setOutil(outil);
    if (!atelier.colonneVisible())
        atelier.setColonneVisible(true);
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
    if (auto nom = RecepteurRequetes::partage().prendreDemande(fichier))
        appliquerOutil(*nom, editeur);
}

bool AccueilOutilDemande::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::Show && objet == parent())
        programmer(0.35);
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
    if (nom == QStringLiteral("recadrer")) {
        choisir(atelier, Outil::zone);
        socleva::Notices::shared().info(QStringLiteral("Tracez la zone à garder"),
                                        QStringLiteral("Puis « Recadrer » ou Ctrl+Maj+K."));
    } else if (nom == QStringLiteral("annoter")) {
        choisir(atelier, Outil::fleche);
    } else if (nom == QStringLiteral("masquer")) {
        choisir(atelier, Outil::flou);
        socleva::Notices::shared().info(QStringLiteral("Passez le flou sur ce qu'il faut cacher"));
    } else if (nom == QStringLiteral("lumiere")) {
        atelier.setFeuille(FeuilleReglage::lumiere);
    }
}

}  // namespace pravik
