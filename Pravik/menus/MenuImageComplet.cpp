/*
 * Builds a menu of whole-image commands and routes each to the part of the editor that carries it
 * out. Turns, flips and the automatic adjustment go to the view's historique() as a named function
 * on the drawing; the sheets only set a state on the atelier. The two lifting commands start work
 * through detourage() and finish in a callback, which receives the subject found, or nothing. Just
 * the crop and lifting items are kept as members, because actualiser changes their enabled state.
 */
#include "Pravik/menus/MenuImageComplet.h"

#include <QMenu>

#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/ActionsZone.h"
#include "Pravik/menus/SuiviEditeur.h"
#include "SoclevaUI/notices/Notices.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

namespace {

// Both lifting commands end here when they have no subject to use, so the wording stays the same.
void aucunSujet() { socleva::Notices::shared().info(QStringLiteral("Aucun sujet trouvé dans l'image")); }

}  // namespace

MenuImageComplet::MenuImageComplet(SuiviEditeur& suivi, QMenu* menu) : QObject(menu), suivi_(suivi)
{
    using moteur::Rotation;
    // Joins modifiers and key into one sequence: ctrlAlt with Key_I gives Ctrl+Alt+I.
    const auto cle = [](Qt::KeyboardModifiers modificateurs, Qt::Key touche) {
        return QKeySequence(modificateurs | touche);
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    recadrer_ = suivi_.ajouter(menu, QStringLiteral("Re&cadrer à la sélection"),
                               cle(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K),
                               &ActionsZone::recadrerZone);
    suivi_.ajouter(menu, QStringLiteral("&Taille de l'image…"), cle(ctrlAlt, Qt::Key_I),
                   [](Editeur& e) { ouvrirFeuille(e, FeuilleReglage::tailleImage); });
    suivi_.ajouter(menu, QStringLiteral("Taille de la &feuille…"), cle(ctrlAlt, Qt::Key_C),
                   [](Editeur& e) { ouvrirFeuille(e, FeuilleReglage::tailleFeuille); });
    menu->addSeparator();
    suivi_.ajouter(menu, QStringLiteral("Pivoter à &gauche"), cle(ctrlAlt, Qt::Key_L),
                   [](Editeur& e) { pivoter(e.vue(), Rotation::gauche); });
    suivi_.ajouter(menu, QStringLiteral("Pivoter à &droite"), cle(ctrlAlt, Qt::Key_R),
                   [](Editeur& e) { pivoter(e.vue(), Rotation::droite); });
    // The empty braces make an empty QKeySequence, so this item has no shortcut.
    suivi_.ajouter(menu, QStringLiteral("Faire un de&mi-tour"), {}, [](Editeur& e) { pivoter(e.vue(), Rotation::demiTour); });
    suivi_.ajouter(menu, QStringLiteral("Retourner &horizontalement"), {}, [](Editeur& e) { retourner(e.vue(), true); });
    suivi_.ajouter(menu, QStringLiteral("Retourner &verticalement"), {}, [](Editeur& e) { retourner(e.vue(), false); });
    menu->addSeparator();
    suivi_.ajouter(menu, QStringLiteral("&Lumière et couleurs…"), cle(ctrlAlt, Qt::Key_U),
                   [](Editeur& e) { ouvrirFeuille(e, FeuilleReglage::lumiere); });
    suivi_.ajouter(menu, QStringLiteral("Réglage &automatique"), {}, [](Editeur& e) { reglageAutomatique(e.vue()); });
    menu->addSeparator();
    // Kept as a list so that both items are disabled together while either command's lifting is
    // running.
    detourage_ = {
        suivi_.ajouter(menu, QStringLiteral("Détourer le &sujet"), {}, [](Editeur& e) { detourerSujet(e.vue()); }),
        suivi_.ajouter(menu, QStringLiteral("Supprimer l'a&rrière-plan"), {},
                       [](Editeur& e) { supprimerArrierePlan(e.vue()); }),
    };
    menu->addSeparator();
    suivi_.ajouter(menu, QStringLiteral("Fond &blanc"), {}, [](Editeur& e) { changerFond(e, moteur::Fond::blanc); });
    suivi_.ajouter(menu, QStringLiteral("Fond trans&parent"), {},
                   [](Editeur& e) { changerFond(e, moteur::Fond::transparent); });
    connect(&suivi_, &SuiviEditeur::change, this, &MenuImageComplet::actualiser);
    // Refreshing on opening brings the items up to date with the zone and the lifting as they are
    // at that moment.
    connect(menu, &QMenu::aboutToShow, this, &MenuImageComplet::actualiser);
    actualiser();
}

void MenuImageComplet::actualiser()
{
    const Editeur* editeur = suivi_.editeur();
    recadrer_->setEnabled(editeur && editeur->atelier().zoneChoisie());
    // With no editor these stay enabled, whereas the crop above is disabled; the null test also
    // guards the call to vue().
    for (QAction* item : detourage_)
        item->setEnabled(!editeur || !editeur->vue().detourage().detourageEnCours());
}

void MenuImageComplet::pivoter(VueToile& toile, moteur::Rotation rotation)
{
    // The title names the step and the function makes the change; rotation is captured by value,
    // so the function doesn't depend on this call's variables.
    toile.historique().commandeDessinEntier(QStringLiteral("Pivoter"),
                                            [rotation](moteur::Pravik& p) { p.pivoter(rotation); });
}

void MenuImageComplet::retourner(VueToile& toile, bool horizontal)
{
    toile.historique().commandeDessinEntier(QStringLiteral("Retourner"),
                                            [horizontal](moteur::Pravik& p) { p.retourner(horizontal); });
}

void MenuImageComplet::reglageAutomatique(VueToile& toile)
{
    toile.historique().commandeDessinEntier(QStringLiteral("Réglage automatique"),
                                            [](moteur::Pravik& p) { p.ajusterAuto(); });
}

void MenuImageComplet::detourerSujet(VueToile& toile)
{
    // An empty optional means no subject: the current zone is then left as it was and only the
    // notice appears.
    toile.detourage().detourerEnFond([&toile](std::optional<moteur::Masque> sujet) {
        if (sujet)
            toile.zone().definirMasque(std::move(sujet));
        else
            aucunSujet();
    });
}

void MenuImageComplet::supprimerArrierePlan(VueToile& toile)
{
    toile.detourage().detourerEnFond([&toile](std::optional<moteur::Masque> sujet) {
        // The optional is passed on without a test here; the notice depends on the false that
        // supprimerArrierePlan returns.
        if (!toile.detourage().supprimerArrierePlan(sujet))
            aucunSujet();
    });
}

// Opens no dialog itself: it records in the atelier which sheet is wanted.
void MenuImageComplet::ouvrirFeuille(Editeur& editeur, FeuilleReglage feuille) { editeur.atelier().setFeuille(feuille); }

void MenuImageComplet::changerFond(Editeur& editeur, moteur::Fond fond) { editeur.definirFond(fond); }

}  // namespace pravik
