/*
 * Fills a menu with commands on the drawing's objects and greys those that need a choice while
 * nothing is chosen. Each item is registered with the SuiviEditeur along with a function that
 * takes an Editeur and hands the work to the view's edition(). The items gathered in avecChoix_
 * are switched together by actualiser, which runs at construction, on the tracker's change signal
 * and just before the menu opens.
 */
#include "Pravik/menus/MenuDisposition.h"

#include <QMenu>

#include "Pravik/documents/Editeur.h"
#include "Pravik/menus/SuiviEditeur.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

// The menu is the QObject parent and deletes this object with itself. suivi is kept by reference
// and must outlive it.
MenuDisposition::MenuDisposition(SuiviEditeur& suivi, QMenu* menu) : QObject(menu), suivi_(suivi)
{
    avecChoix_.append(suivi_.ajouter(menu, QStringLiteral("&Dupliquer"), QKeySequence(Qt::CTRL | Qt::Key_J), &dupliquer));
    // Left out of avecChoix_, since it has to work when nothing is chosen yet.
    suivi_.ajouter(menu, QStringLiteral("&Choisir tous les objets"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A),
            &choisirTousLesObjets);
    menu->addSeparator();
    avecChoix_.append(suivi_.ajouter(menu, QStringLiteral("Mettre au &premier plan"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight),
                              [](Editeur& e) { e.vue().edition().changerOrdre(Ordre::premierPlan); }));
    avecChoix_.append(suivi_.ajouter(menu, QStringLiteral("&Avancer"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
                              [](Editeur& e) { e.vue().edition().changerOrdre(Ordre::avancer); }));
    avecChoix_.append(suivi_.ajouter(menu, QStringLiteral("&Reculer"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
                              [](Editeur& e) { e.vue().edition().changerOrdre(Ordre::reculer); }));
    avecChoix_.append(suivi_.ajouter(menu, QStringLiteral("&Mettre à l'arrière-plan"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft),
                              [](Editeur& e) { e.vue().edition().changerOrdre(Ordre::arrierePlan); }));
    connect(&suivi_, &SuiviEditeur::change, this, &MenuDisposition::actualiser);
    connect(menu, &QMenu::aboutToShow, this, &MenuDisposition::actualiser);
    actualiser();
}

void MenuDisposition::actualiser()
{
    const Editeur* editeur = suivi_.editeur();
    // The pointer is tested first, so no editor counts as no choice. A disabled QAction ignores
    // its shortcut as well, so this also governs the keys.
    const bool choix = editeur && editeur->atelier().nombreChoisis() > 0;
    for (QAction* action : avecChoix_)
        action->setEnabled(choix);
}

void MenuDisposition::dupliquer(Editeur& editeur)
{
    editeur.vue().edition().dupliquer(true, 20, -20);
}

void MenuDisposition::choisirTousLesObjets(Editeur& editeur) { editeur.vue().edition().toutChoisir(); }

}  // namespace pravik
