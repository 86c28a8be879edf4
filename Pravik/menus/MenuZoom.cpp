/*
 * Offers zoom commands and two panel toggles, and words the toggles after what choosing them would
 * do. Zooming goes to Zoom or to the editor's defilement(), while the toggles flip flags held by
 * the atelier. No state is copied here: actualiser reads the flags again on the tracker's change
 * signal and before the menu opens.
 */
#include "Pravik/menus/MenuZoom.h"

#include <QMenu>

#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/Zoom.h"
#include "Pravik/menus/RaccourciChiffre.h"
#include "Pravik/menus/SuiviEditeur.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"

namespace pravik {

MenuZoom::MenuZoom(SuiviEditeur& suivi, QMenu* menu) : QObject(menu), suivi_(suivi)
{
    // Ctrl+= too: the key that bears + under = on most keyboards, AZERTY
    // included, where + itself needs Maj.
    suivi_.ajouter(menu, QStringLiteral("Zoom a&vant"), QKeySequence(Qt::CTRL | Qt::Key_Plus), &Zoom::zoomAvant)
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    suivi_.ajouter(menu, QStringLiteral("Zoom a&rrière"), QKeySequence(Qt::CTRL | Qt::Key_Minus), &Zoom::zoomArriere);
    // The key sequence is left empty because setShortcuts then installs the whole list for the
    // digit.
    suivi_.ajouter(menu, QStringLiteral("&Taille réelle"), {}, &tailleReelle)
        ->setShortcuts(raccourcisChiffre(Qt::ControlModifier, 0));
    suivi_.ajouter(menu, QStringLiteral("Taille de la &fenêtre"), {}, &tailleFenetre)
        ->setShortcuts(raccourcisChiffre(Qt::ControlModifier, 9));
    menu->addSeparator();
    // Not Ctrl+Alt+L and Ctrl+Alt+I: the Image menu's rotation and image
    // size hold those.
    calques_ = suivi_.ajouter(menu, QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), &basculerCalques);
    // Created without text, like the layers item; the actualiser call ending the constructor gives
    // both their first titles.
    colonne_ = suivi_.ajouter(menu, QString(), QKeySequence(Qt::Key_F9), &basculerColonne);
    menu->addSeparator();
    connect(&suivi_, &SuiviEditeur::change, this, &MenuZoom::actualiser);
    connect(menu, &QMenu::aboutToShow, this, &MenuZoom::actualiser);
    actualiser();
}

void MenuZoom::actualiser()
{
    const Editeur* editeur = suivi_.editeur();
    // Each title keeps its item's letter, whichever it reads.
    calques_->setText(editeur && editeur->atelier().calquesVisibles() ? QStringLiteral("Afficher les réglages de &l'outil")
                                                                      : QStringLiteral("Afficher les ca&lques"));
    // With no editor this reads "Masquer la colonne" and the layers item "Afficher les calques".
    colonne_->setText(editeur && !editeur->atelier().colonneVisible() ? QStringLiteral("Afficher la &colonne")
                                                                      : QStringLiteral("Masquer la &colonne"));
}

void MenuZoom::tailleReelle(Editeur& editeur)
{
    editeur.defilement().zoomer(1, true, true);
}

void MenuZoom::tailleFenetre(Editeur& editeur)
{
    editeur.defilement().ajusterALaFenetre(true);
}

void MenuZoom::basculerCalques(Editeur& editeur)
{
    Atelier& atelier = editeur.atelier();
    atelier.setCalquesVisibles(!atelier.calquesVisibles());
    // Set whichever way the panel flips. With the column hidden and layers on, the item switches
    // to the tool's settings and brings the column back, so the chosen panel is seen.
    atelier.setColonneVisible(true);
}

void MenuZoom::basculerColonne(Editeur& editeur)
{
    Atelier& atelier = editeur.atelier();
    atelier.setColonneVisible(!atelier.colonneVisible());
}

}  // namespace pravik
