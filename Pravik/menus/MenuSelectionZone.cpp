/*
 * Adds the zone commands to a menu and applies them through the view's zone(), where a zone is an
 * optional mask. Selecting all also serves text fields, so it takes an editor pointer that may be
 * null; the other two get a reference from the SuiviEditeur and are enabled only while a zone
 * exists.
 */
#include "Pravik/menus/MenuSelectionZone.h"

#include <QMenu>

#include "Pravik/documents/Editeur.h"
#include "Pravik/menus/MenuPressePapiers.h"
#include "Pravik/menus/SuiviEditeur.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/selection/Masque.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

MenuSelectionZone::MenuSelectionZone(SuiviEditeur& suivi, QMenu* menu) : QObject(menu), suivi_(suivi)
{
    // Added to the menu directly, so that it runs, and can reach a text field, even when there is
    // no editor.
    menu->addAction(QStringLiteral("&Tout sélectionner"), QKeySequence(Qt::CTRL | Qt::Key_A), this,
                    [this] { toutSelectionner(suivi_.editeur()); });
    deselectionner_ = suivi_.ajouter(menu, QStringLiteral("&Désélectionner"), QKeySequence(Qt::CTRL | Qt::Key_D),
                                     &deselectionner);
    inverser_ = suivi_.ajouter(menu, QStringLiteral("&Inverser la sélection"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), &inverserSelection);
    connect(&suivi_, &SuiviEditeur::change, this, &MenuSelectionZone::actualiser);
    connect(menu, &QMenu::aboutToShow, this, &MenuSelectionZone::actualiser);
    actualiser();
}

void MenuSelectionZone::actualiser()
{
    const Editeur* editeur = suivi_.editeur();
    // Both need a zone: inverting nothing would choose the whole drawing.
    const bool zone = editeur && editeur->atelier().zoneChoisie();
    deselectionner_->setEnabled(zone);
    inverser_->setEnabled(zone);
}

void MenuSelectionZone::toutSelectionner(Editeur* editeur)
{
    // The text field is tried before the null test; swapped, a field would miss the command when
    // no drawing is there.
    if (MenuPressePapiers::parChampTexte("selectAll") || !editeur)
        return;
    editeur->vue().zone().definirMasque(moteur::Masque::tout(editeur->pravik().taille()));
}

// An empty optional stands for no zone at all.
void MenuSelectionZone::deselectionner(Editeur& editeur) { editeur.vue().zone().definirMasque(std::nullopt); }

void MenuSelectionZone::inverserSelection(Editeur& editeur) { editeur.vue().zone().inverserMasque(); }

}  // namespace pravik
