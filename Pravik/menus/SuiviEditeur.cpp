/*
 * Ties the menus to the active document window. The constructor listens to the application's focus
 * changes and runs the same refresh once, so tracking starts with the current window; a refresh
 * moves the signal connections to that window's Atelier, then emits `change`. Triggered items look
 * the editor up again instead of using the tracked Atelier.
 */
#include "Pravik/menus/SuiviEditeur.h"

#include <QApplication>
#include <QMenu>
#include <QWindow>

#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

SuiviEditeur::SuiviEditeur(QObject* parent) : QObject(parent)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &SuiviEditeur::suivre);
    suivre();
}

Editeur* SuiviEditeur::editeurFocalise()
{
    auto* fenetre = qobject_cast<FenetreDocument*>(QApplication::activeWindow());
    return fenetre ? &fenetre->editeur() : nullptr;
}

QAction* SuiviEditeur::ajouter(QMenu* menu, const QString& titre, const QKeySequence& touches, void (*action)(Editeur&))
{
    return menu->addAction(titre, touches, this, [action] {
        if (Editeur* e = editeurFocalise()) {
            const GroupeAnnulation commande(e->vue().historique().annulations());
            action(*e);
        }
    });
}

void SuiviEditeur::suivre()
{
    // An Atelier focused again later would otherwise be connected twice and emit `change` twice
    // for one signal.
    if (suivi_)
        disconnect(suivi_.data(), nullptr, this, nullptr);
    Editeur* editeur = editeurFocalise();
    suivi_ = editeur ? &editeur->atelier() : nullptr;
    if (suivi_)
        for (auto signal : {&Atelier::nombreChoisisChanged, &Atelier::zoneChoisieChanged, &Atelier::selectionChanged,
                            &Atelier::calquesVisiblesChanged, &Atelier::colonneVisibleChanged})
            connect(suivi_.data(), signal, this, &SuiviEditeur::change);
    emit change();
}

}  // namespace pravik
