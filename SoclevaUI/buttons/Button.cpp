/*
 * Turns the button's signals and pointer events into three animated values, a press scale, an on
 * scale and a hover strength, and repaints as they move. Each paint gathers them with the widget's
 * flags and hands them to the style, which does the drawing. A style that grows while on is
 * painted through a graphics effect and the others through paintEvent, both ending in the same
 * paintButton. A new style or a change of appearance chooses the effect again.
 */
#include "SoclevaUI/buttons/Button.h"

#include "SoclevaUI/theme/Appearance.h"

#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace socleva {

namespace {

// Draws a button that grows past its bounds while on (a tool toggle at 1.06):
// painted by its parent through this effect, it is not cut by its own rectangle.
class DessinDebordant final : public QGraphicsEffect {
public:
    explicit DessinDebordant(Button* bouton) : bouton_(bouton) {}
    QRectF boundingRectFor(const QRectF& r) const override
    {
        // The button grows about its centre, so half the growth falls on each side: at 1.06 a
        // width of 30 gives 0.03 × 30 = 0.9, rounded up to 1, plus 1 to spare. The final scale is
        // used, not the current one.
        const double marge = (bouton_->buttonStyle().onScale() - 1) / 2;
        return r.adjusted(-std::ceil(marge * r.width()) - 1, -std::ceil(marge * r.height()) - 1,
                          std::ceil(marge * r.width()) + 1, std::ceil(marge * r.height()) + 1);
    }

protected:
    void draw(QPainter* p) override { bouton_->paintButton(*p); }

private:
    Button* bouton_;
};

}  // namespace

Button::Button(StyleRef style, ButtonLabel label, QWidget* parent)
    : QAbstractButton(parent), style_(std::move(style)), label_(std::move(label))
{
    setAttribute(Qt::WA_Hover);
    setText(label_.title);
    setAccessibleName(label_.title);
    for (Transition* t : {&echellePression_, &echelleBascule_, &survol_})
        connect(t, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Both signals lead to one slot, which reads isDown() to know which way to go.
    connect(this, &QAbstractButton::pressed, this, &Button::animerPression);
    connect(this, &QAbstractButton::released, this, &Button::animerPression);
    connect(this, &QAbstractButton::toggled, this, &Button::animerBascule);
    // The glow's colour is resolved when the effect is set, not at each paint, so a new appearance
    // has to set it again.
    connect(&Appearance::shared(), &Appearance::changed, this, &Button::appliquerEffet);
    // The style is held already; this call derives the size policy and the effect from it.
    setStyle(style_);
}

// The effect of a grown toggle reads the style, and Qt still asks it for its
// bounds while tearing the widget down, after the style is gone: it goes first.
Button::~Button() { setGraphicsEffect(nullptr); }

void Button::setStyle(StyleRef style)
{
    style_ = std::move(style);
    setSizePolicy(style_->fillsWidth() ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    appliquerEffet();
    updateGeometry();
    update();
}

void Button::setLabel(ButtonLabel label)
{
    label_ = std::move(label);
    setText(label_.title);
    setAccessibleName(label_.title);
    updateGeometry();
    update();
}

void Button::setDestructive(bool destructif)
{
    destructif_ = destructif;
    update();
}

QSize Button::sizeHint() const
{
    const QSizeF s = style_->size(label_);
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

double Button::currentScale() const
{
    const double pression = echellePression_.value().toDouble(), bascule = echelleBascule_.value().toDouble();
    return pression * bascule;
}

ButtonState Button::etat() const
{
    ButtonState e;
    e.pressed = isDown();
    e.hovered = survole_;
    e.hover = survol_.value().toDouble();
    e.enabled = isEnabled();
    e.destructive = destructif_;
    e.on = isCheckable() && isChecked();
    return e;
}

void Button::paintButton(QPainter& p, const ButtonStyle& style, const QRectF& cadre, const ButtonLabel& label,
                         const ButtonState& etat, double echelle)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Multiplied into the painter's own opacity, so that a caller already drawing faded stays
    // faded.
    if (!etat.enabled)
        p.setOpacity(p.opacity() * style.disabledOpacity());
    // Moving the centre to the origin and back keeps it fixed while scaling: in a frame 30 wide at
    // 1.06, the edges land on -0.9 and 30.9.
    const QPointF centre = cadre.center();
    p.translate(centre);
    p.scale(echelle, echelle);
    p.translate(-centre);
    style.paint(p, cadre, label, etat);
    p.restore();
}

void Button::paintButton(QPainter& p) const { paintButton(p, *style_, rect(), label_, etat(), currentScale()); }

void Button::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintButton(p);
}

bool Button::hitButton(const QPoint& pos) const { return style_->hitShape(rect()).contains(pos); }

void Button::enterEvent(QEnterEvent* e)
{
    QAbstractButton::enterEvent(e);
    suivreSurvol(true);
}

void Button::leaveEvent(QEvent* e)
{
    QAbstractButton::leaveEvent(e);
    suivreSurvol(false);
}

void Button::changeEvent(QEvent* e)
{
    QAbstractButton::changeEvent(e);
    // Hover ends with the enabled state, without waiting for the pointer to leave; it starts again
    // at the next enter event.
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        suivreSurvol(false);
}

// Only an enabled button under the pointer is hovered; the capsule fades over
// 0.12 s whatever the reduce-motion setting.
void Button::suivreSurvol(bool dedans)
{
    const bool survole = style_->tracksHover() && dedans && isEnabled();
    // Without a change the fade under way is left alone instead of being started again.
    if (survole == survole_)
        return;
    survole_ = survole;
    survol_.animateTo(survole ? 1.0 : 0.0, Animation::easeOut(0.12));
}

void Button::animerPression()
{
    const bool reduire = Appearance::shared().reduceMotion();
    // With reduce motion the target is 1 even while pressed, so the button keeps its size.
    const double vers = isDown() && !reduire ? style_->pressedScale() : 1;
    echellePression_.animateTo(vers, Motion::adapt(Motion::snappy(), reduire));
}

void Button::animerBascule()
{
    const bool reduire = Appearance::shared().reduceMotion();
    const double vers = isChecked() && !reduire ? style_->onScale() : 1;
    // A button set on before it is shown stands grown already.
    if (!isVisible())
        echelleBascule_.jumpTo(vers);
    else
        echelleBascule_.animateTo(vers, Motion::adapt(style_->onAnimation(), reduire));
}

// A toggle that grows and the glow are both painted outside the button's bounds.
void Button::appliquerEffet()
{
    // A widget holds one effect and setting another deletes the first, so a style that grows gets
    // no glow. The dynamic_cast is needed because the class has no Q_OBJECT for qobject_cast to
    // tell it by.
    if (style_->onScale() > 1) {
        if (!dynamic_cast<DessinDebordant*>(graphicsEffect()))
            setGraphicsEffect(new DessinDebordant(this));
        return;
    }
    const QColor couleur = style_->shadow().resolve();
    if (couleur.alpha() == 0 || style_->shadowRadius() <= 0) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto* ombre = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!ombre) {
        ombre = new QGraphicsDropShadowEffect;
        setGraphicsEffect(ombre);
    }
    // Qt's default offset throws the shadow to the lower right; zero spreads it evenly around the
    // button.
    ombre->setOffset(0, 0);
    ombre->setBlurRadius(style_->shadowRadius() * 2);
    ombre->setColor(couleur);
}

}  // namespace socleva
