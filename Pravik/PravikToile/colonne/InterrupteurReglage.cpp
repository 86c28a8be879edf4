/*
 * Draws an on/off switch and ties it to a setting through a two-way binding. A click writes the
 * new state and then reads the setting back, so the switch ends up showing what the setting holds.
 * A refresh from outside follows the same reading path.
 */
#include "Pravik/PravikToile/colonne/InterrupteurReglage.h"

#include "Pravik/PravikToile/colonne/TexteReglage.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QHBoxLayout>
#include <QPainter>

namespace pravik {

Interrupteur::Interrupteur(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void Interrupteur::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF piste(0, 0, width(), height());
    p.fillPath(socleva::capsule(piste),
               isChecked() ? socleva::Velmora::action().resolve() : socleva::Velmora::encre().opacity(0.15).resolve());
    const double diametre = height() - 4;
    // At 32 by 18 the knob is 14 wide, with its left edge at 16 when on and 2 when off, which
    // leaves a margin of 2 at either end.
    const double x = isChecked() ? width() - 2 - diametre : 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, 2, diametre, diametre));
}

InterrupteurReglage::InterrupteurReglage(const QString& libelle, Lien<bool> lien, QWidget* parent)
    : QWidget(parent), libelle_(libelle), lien_(std::move(lien)), interrupteur_(new Interrupteur)
{
    interrupteur_->setAccessibleName(libelle);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(new TexteReglage(libelle, socleva::brumelFont(13, 400), socleva::Color::ink()), 0,
                     Qt::AlignVCenter);
    ligne->addSpacing(8);
    ligne->addStretch(1);
    ligne->addWidget(interrupteur_, 0, Qt::AlignVCenter);
    rafraichir();
    // Bound to clicked, which setChecked does not emit, so a refresh cannot write to the setting.
    connect(interrupteur_, &QAbstractButton::clicked, this, [this](bool etat) {
        lien_.ecrire(etat);
        rafraichir();
    });
}

void InterrupteurReglage::rafraichir()
{
    // Keeps setChecked from announcing a toggle when the state merely follows the setting.
    const QSignalBlocker silence(interrupteur_);
    interrupteur_->setChecked(lien_.lire());
    interrupteur_->update();
}

}  // namespace pravik
