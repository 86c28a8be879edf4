#include "Pravik/menus/CommandesApp.h"

#include <QApplication>
#include <QMenuBar>

#include "Pravik/accueil/Accueil.h"
#include "Pravik/accueil/NouvelleFeuille.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/assistant/LienAssistant.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/ControleurDocuments.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "Pravik/menus/MenuDisposition.h"
#include "Pravik/menus/MenuImageComplet.h"
#include "Pravik/menus/MenuPressePapiers.h"
#include "Pravik/menus/MenuSelectionZone.h"
#include "Pravik/menus/MenuZoom.h"
#include "Pravik/menus/SuiviEditeur.h"
#include "Pravik/miseajour/MisesAJour.h"

namespace pravik {

namespace {

// An item acting on the focused drawing, disabled while there is none.
void ajouterAvecEditeur(QMenu* menu, SuiviEditeur* suivi, const QString& titre, const QKeySequence& touches,
                        void (*action)(Editeur&))
{
    QAction* item = suivi->ajouter(menu, titre, touches, action);
    const auto actualiser = [item, suivi] { item->setEnabled(suivi->editeur() != nullptr); };
    QObject::connect(suivi, &SuiviEditeur::change, item, actualiser);
    actualiser();
}

// Shows what the desktop reports after each change, not what was asked,
// whichever window's toggle (or the launch) made it.
void ajouterInterrupteurAssistant(QMenu* menu)
{
    QAction* interrupteur = menu->addAction(QStringLiteral("Capture Ctrl+Maj+2 &toujours prête"));
    interrupteur->setCheckable(true);
    interrupteur->setChecked(lienAssistant::assistantActif());
    QObject::connect(&lienAssistant::Etat::partage(), &lienAssistant::Etat::change, interrupteur, &QAction::setChecked);
    QObject::connect(interrupteur, &QAction::triggered, interrupteur,
                     [](bool actif) { lienAssistant::activerAssistant(actif); });
}

void menuFichier(QMenu* fichier, SuiviEditeur* suivi, QWidget* fenetre)
{
    auto& controleur = ControleurDocuments::partage();
    auto* document = qobject_cast<FenetreDocument*>(fenetre);
    // A new sheet is chosen on the home window; the second item repeats the
    // last choice without it.
    fichier->addAction(QStringLiteral("&Nouveau…"), QKeySequence::New, [] { Accueil::ouvrir(); });
    fichier->addAction(QStringLiteral("Nouveau (&même taille)"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N),
                       [] { nouveauMemeTaille(); });
    fichier->addAction(QStringLiteral("&Ouvrir…"), QKeySequence::Open,
                       [fenetre, &controleur] { controleur.ouvrirAvecDialogue(fenetre); });
    // The shortcut in the title is the capture assistant's own, global one.
    fichier->addAction(QStringLiteral("Nouvelle &capture (Ctrl+Maj+2)"), [] { lienAssistant::demanderCapture(); });
    fichier->addSeparator();
    fichier->addAction(QStringLiteral("&Fermer"), QKeySequence::Close, fenetre, &QWidget::close);
    if (document) {
        fichier->addAction(QStringLiteral("&Enregistrer"), QKeySequence::Save, document, [document] { document->enregistrer(); });
        // Qt gives the standard key only where it recognises the desktop.
        fichier->addAction(QStringLiteral("Enregistrer &sous…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), document,
                           [document] { document->enregistrerSous(); });
        fichier->addAction(QStringLiteral("&Revenir à la version enregistrée"), document, &FenetreDocument::revenir);
    }
    fichier->addSeparator();
    // The export dialog opens over the window in front when it is chosen.
    ajouterAvecEditeur(fichier, suivi, QStringLiteral("E&xporter en image…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                       [](Editeur& e) { e.exporter(QApplication::activeWindow()); });
    ajouterAvecEditeur(fichier, suivi, QStringLiteral("&Imprimer…"), QKeySequence(Qt::CTRL | Qt::Key_P),
                       [](Editeur& e) { e.imprimer(); });
    fichier->addSeparator();
    ajouterInterrupteurAssistant(fichier);
    fichier->addSeparator();
    fichier->addAction(QStringLiteral("&Quitter"), QKeySequence::Quit, &controleur, &ControleurDocuments::quitter);
}

void menuEdition(QMenu* edition, SuiviEditeur* suivi, QWidget* fenetre)
{
    if (auto* document = qobject_cast<FenetreDocument*>(fenetre)) {
        edition->addAction(document->annulations().creerActionAnnuler(edition));
        edition->addAction(document->annulations().creerActionRetablir(edition));
        edition->addSeparator();
    }
    new MenuPressePapiers(*suivi, edition);
    edition->addSeparator();
    new MenuSelectionZone(*suivi, edition);
}

}  // namespace

void installerCommandes(QMenuBar* barre, QWidget* fenetre)
{
    auto* suivi = new SuiviEditeur(barre);
    menuFichier(barre->addMenu(QStringLiteral("&Fichier")), suivi, fenetre);
    menuEdition(barre->addMenu(QStringLiteral("&Édition")), suivi, fenetre);
    new MenuImageComplet(*suivi, barre->addMenu(QStringLiteral("&Image")));
    // Alt+D belongs to "Aide", as in French programs.
    new MenuDisposition(*suivi, barre->addMenu(QStringLiteral("Dis&position")));
    new MenuZoom(*suivi, barre->addMenu(QStringLiteral("&Affichage")));
    QMenu* aide = barre->addMenu(QStringLiteral("Ai&de"));
    aide->addAction(QStringLiteral("&Rechercher les mises à jour…"), [] { MisesAJour::partage().controleur().verifier(); });
}

}  // namespace pravik
