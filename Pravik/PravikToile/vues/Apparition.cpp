/*
 * Fades and scales a widget by standing between it and the screen as its graphics effect. The
 * effect is enabled only while a transition runs or the widget is hidden in place; at the end,
 * terminer disables it and applies the real visibility.
 */
#include "Pravik/PravikToile/vues/Apparition.h"

#include <QPainter>
#include <QWidget>

namespace pravik {

Apparition::Apparition(QWidget* cible, double echelleDepart, Ancre ancre)
    : QGraphicsEffect(cible), cible_(cible), echelleDepart_(echelleDepart), ancre_(ancre)
{
    // isHidden() stays false for a child whose window is merely not shown yet, so it counts as
    // visible.
    visible_ = !cible->isHidden();
    setEnabled(false);  // at rest the widget draws itself
    cible->setGraphicsEffect(this);
    connect(&transition_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&transition_, &QAbstractAnimation::finished, this, &Apparition::terminer);
}

double Apparition::progression() const { return transition_.valueOr(visible_ ? 1.0 : 0.0).toDouble(); }

void Apparition::montrer(bool visible, const socleva::Animation& animation)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    // A hidden widget is not painted, so it is shown before fading in; hiding waits for terminer.
    if (visible)
        cible_->show();
    setEnabled(true);
    transition_.animateTo(visible ? 1.0 : 0.0, animation);
}

void Apparition::masquerSurPlace()
{
    visible_ = false;
    setEnabled(true);
    transition_.jumpTo(0.0);
}

void Apparition::terminer()
{
    setEnabled(false);
    if (cible_)
        cible_->setVisible(visible_);
}

void Apparition::draw(QPainter* p)
{
    QPoint decalage;
    const QPixmap image = sourcePixmap(Qt::LogicalCoordinates, &decalage);
    const double t = progression();
    // From 0.85, halfway gives 0.85 + 0.15 × 0.5 = 0.925.
    const double echelle = echelleDepart_ + (1 - echelleDepart_) * t;
    const QSizeF taille = QSizeF(image.size()) / image.devicePixelRatioF();
    const QPointF ancre(decalage.x() + taille.width() / 2,
                        decalage.y() + (ancre_ == Ancre::centre ? taille.height() / 2 : 0));
    p->save();
    p->setOpacity(p->opacity() * std::clamp(t, 0.0, 1.0));
    p->translate(ancre);
    p->scale(echelle, echelle);
    p->translate(-ancre);
    p->drawPixmap(decalage, image);
    p->restore();
}

}  // namespace pravik
