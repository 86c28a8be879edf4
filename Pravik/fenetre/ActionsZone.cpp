/*
 * Shows a column of buttons acting on the selected zone of an editor's canvas. Each button is tied
 * to one of the static functions, which can also be called without the widget. Four of them pass
 * straight on to the canvas's zone object; cropping goes through its history instead, as a command
 * on the entire drawing.
 */
#include "Pravik/fenetre/ActionsZone.h"

#include <QVBoxLayout>

#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/buttons/Styles.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

ActionsZone::ActionsZone(Editeur& editeur, QWidget* parent) : QWidget(parent)
{
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(12);
    pile->setAlignment(Qt::AlignLeft);
    // Titles and functions are paired here, and the order of the table is the order on screen.
    const std::pair<const char*, void (*)(Editeur&)> boutons[] = {
        {"Copier", &copierZone},     {"Couper", &couperZone},     {"Effacer", &effacerZone},
        {"Recadrer", &recadrerZone}, {"Inverser", &inverserZone},
    };
    for (const auto& [titre, action] : boutons) {
        auto* bouton = new socleva::Button(socleva::ButtonStyles::pillGhost(), {QString::fromUtf8(titre), {}}, this);
        // The function pointer is captured by value, but the editor by reference, so the editor
        // must outlive this widget.
        connect(bouton, &QAbstractButton::clicked, this, [&editeur, action] { action(editeur); });
        pile->addWidget(bouton, 0, Qt::AlignLeft);
    }
}

void ActionsZone::copierZone(Editeur& editeur) { editeur.vue().zone().copierZone(); }

void ActionsZone::couperZone(Editeur& editeur) { editeur.vue().zone().couperZone(); }

void ActionsZone::effacerZone(Editeur& editeur) { editeur.vue().zone().effacerZone(QStringLiteral("Effacer la zone")); }

void ActionsZone::recadrerZone(Editeur& editeur)
{
    VueToile& toile = editeur.vue();
    // Without a zone there is no rectangle to crop to, and no command is started.
    if (!toile.zone().masque())
        return;
    // The rectangle is copied out first, and the command captures that copy, so it does not depend
    // on the mask while it runs.
    const moteur::Rectangle zone = toile.zone().masque()->zone;
    toile.historique().commandeDessinEntier(QStringLiteral("Recadrer"),
                                            [zone](moteur::Pravik& p) { p.recadrer(zone); });
}

void ActionsZone::inverserZone(Editeur& editeur) { editeur.vue().zone().inverserMasque(); }

}  // namespace pravik
