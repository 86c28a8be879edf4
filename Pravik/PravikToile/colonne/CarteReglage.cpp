/*
 * Stacks a title row and the widgets added later in one vertical layout, and paints the card
 * behind them.
 */
#include "Pravik/PravikToile/colonne/CarteReglage.h"

#include "SoclevaVelmora/ciel/Ciel.h"
#include "Pravik/PravikToile/vues/TitreCarte.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace pravik {

CarteReglage::CarteReglage(const QString& titre, QWidget* accessoire, QWidget* parent)
    : QWidget(parent), titre_(titre), pile_(new QVBoxLayout(this))
{
    pile_->setContentsMargins(16, 14, 16, 14);
    pile_->setSpacing(12);
    auto* ligneTitre = new QHBoxLayout;
    ligneTitre->setContentsMargins(0, 0, 0, 0);
    ligneTitre->addWidget(new TitreCarte(titre), 0, Qt::AlignVCenter);
    ligneTitre->addStretch(1);
    if (accessoire)
        ligneTitre->addWidget(accessoire, 0, Qt::AlignVCenter);
    // Joining the card's own layout gives the title and the accessory this card as parent, so they
    // are deleted with it.
    pile_->addLayout(ligneTitre);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(titre);
}

// Items appear in the order of the calls, and the card becomes the parent of each.
void CarteReglage::ajouter(QWidget* element) { pile_->addWidget(element); }

void CarteReglage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    socleva::peindreCarteVelmora(p, rect(), 20);
}

}  // namespace pravik
