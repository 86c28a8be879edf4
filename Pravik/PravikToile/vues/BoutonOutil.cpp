/*
 * Draws a tool's button and animates its passage between the idle and active looks. The checked
 * state is the truth and changes at once in setActif; the transition only makes the look catch up,
 * repainting at each value. A click does not toggle the state, so the caller must answer clicked()
 * by calling setActif.
 */
#include "Pravik/PravikToile/vues/BoutonOutil.h"

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "SoclevaUI/hints/Hint.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "Pravik/PravikToile/vues/Symbole.h"

#include <QPainter>

#include <cmath>

namespace pravik {

namespace {

QColor melange(const QColor& de, const QColor& a, double t)
{
    // Linear on each channel, alpha included: from 0.2 to 0.6 at t = 0.25 gives 0.3.
    const auto m = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(m(de.redF(), a.redF()), m(de.greenF(), a.greenF()), m(de.blueF(), a.blueF()),
                            m(de.alphaF(), a.alphaF()));
}

bool reduire() { return socleva::Appearance::shared().reduceMotion(); }

}  // namespace

BoutonOutil::BoutonOutil(pravik::Outil outil, bool actif, double largeur, double hauteur, QWidget* parent)
    : QAbstractButton(parent), outil_(outil), largeur_(largeur), hauteur_(hauteur)
{
    setCheckable(true);  // assistive technology hears the active state
    setChecked(actif);
    setFixedSize(sizeHint());
    setAccessibleName(pravik::nom(outil));
    setFocusPolicy(Qt::NoFocus);
    socleva::Hint::attach(this, pravik::nom(outil), pravik::aide(outil), pravik::raccourci(outil).toUpper(),
                          socleva::Hint::Edge::bottom);
    connect(&actif_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize BoutonOutil::sizeHint() const
{
    // Rounded up before the margins: a width of 34.5 gives 35 + 2 = 37.
    return {int(std::ceil(largeur_)) + 2 * marge, int(std::ceil(hauteur_)) + 2 * marge};
}

void BoutonOutil::setActif(bool actif)
{
    if (actif == isChecked())
        return;
    setChecked(actif);
    actif_.animateTo(actif ? 1.0 : 0.0, socleva::Motion::adapt(socleva::Motion::snappy(), reduire()));
}

// Falls back on the checked state, so a button created active looks so without animating.
double BoutonOutil::progression() const { return actif_.valueOr(isChecked() ? 1.0 : 0.0).toDouble(); }

double BoutonOutil::echelle() const { return reduire() ? 1.0 : 1.0 + 0.04 * progression(); }

void BoutonOutil::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre = cadreCapsule();
    // Clamped for the colours, whose channels must stay within 0 and 1; the scale uses the raw
    // progress.
    const double t = std::clamp(progression(), 0.0, 1.0);
    p.translate(cadre.center());
    p.scale(echelle(), echelle());
    p.translate(-cadre.center());
    if (t > 0) {
        QColor fond = socleva::Velmora::action().resolve();
        fond.setAlphaF(fond.alphaF() * float(t));
        p.fillPath(socleva::capsule(cadre), fond);
    }
    const QColor encre = melange(socleva::Velmora::encre().resolve(), socleva::Velmora::surAction().resolve(), t);
    dessinerSymbole(p, pravik::symbole(outil_), cadre.center(), 15, encre);
}

bool BoutonOutil::hitButton(const QPoint& pos) const
{
    // Tests the pixel's centre, so the margin and the capsule's rounded corners do not take
    // clicks.
    return socleva::capsule(cadreCapsule()).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

}  // namespace pravik
