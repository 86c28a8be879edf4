#include "Pravik/PravikToile/vues/Pastille.h"

#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QPainter>

namespace pravik {

Pastille::Pastille(const moteur::Teinte& teinte, bool choisie, QWidget* parent) : QAbstractButton(parent), teinte_(teinte)
{
    // Checkable so that assistive technology hears the chosen state; only
    // the caller changes it.
    setCheckable(true);
    setChecked(choisie);
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Couleur"));
    setCursor(Qt::PointingHandCursor);
    connect(&anneau_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void Pastille::setTeinte(const moteur::Teinte& teinte)
{
    if (teinte == teinte_)
        return;
    teinte_ = teinte;
    update();
}

void Pastille::setChoisie(bool choisie)
{
    if (choisie == isChecked())
        return;
    setChecked(choisie);
    const bool reduire = socleva::Appearance::shared().reduceMotion();
    anneau_.animateTo(choisie ? 1.0 : 0.0, socleva::Motion::adapt(socleva::Motion::snappy(), reduire));
}

double Pastille::anneau() const { return anneau_.valueOr(isChecked() ? 1.0 : 0.0).toDouble(); }

void Pastille::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor couleur = teinte_.versSrgb();
    // A colour as dark as the dark surfaces around it (the near-black one)
    // would vanish there: its rim and its ring are drawn light instead.
    const bool perdue = socleva::Appearance::shared().dark() && qGray(couleur.rgb()) < 64;
    const QColor clair(255, 255, 255, 150);
    const QRectF cadre(0, 0, 20, 20);
    const double t = anneau();
    if (t > 0) {
        const double echelle = 0.7 + 0.3 * t;
        const QSizeF taille = cadre.size() * echelle;
        const QRectF anneau(cadre.center() - QPointF(taille.width(), taille.height()) / 2, taille);
        p.save();
        p.setOpacity(std::clamp(t, 0.0, 1.0));
        socleva::strokeCapsuleInside(p, anneau, perdue ? clair : couleur, 2);
        // Any other ring close to the card's colour (white on light) would
        // not show either: an ink edge inside it marks the choice.
        if (!perdue && bordNecessaire(couleur))
            socleva::strokeCapsuleInside(p, anneau.adjusted(2, 2, -2, -2), socleva::Velmora::encre().resolve(), 1);
        p.restore();
    }
    const QRectF disque = cadre.adjusted(4, 4, -4, -4);
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    p.drawEllipse(disque);
    socleva::strokeCapsuleInside(p, disque, perdue ? clair : socleva::Color::hairline().resolve(), 1);
}

bool Pastille::bordNecessaire(const QColor& couleur)
{
    return socleva::Color::contrastRatio(couleur, socleva::Velmora::papier().resolve()) < contrasteMinimal;
}

bool Pastille::hitButton(const QPoint& pos) const
{
    const QPointF d = QPointF(pos) + QPointF(0.5, 0.5) - QPointF(10, 10);
    return d.x() * d.x() + d.y() * d.y() <= 100;
}

}  // namespace pravik
