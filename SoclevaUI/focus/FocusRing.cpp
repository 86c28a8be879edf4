#include "SoclevaUI/focus/FocusRing.h"

#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace socleva {

namespace {

constexpr char proprieteAnneauPropre[] = "socleva_anneauPropre";
constexpr char proprieteRayon[] = "socleva_rayonAnneau";
constexpr double epaisseur = 2;
// Up to this height a control gets a capsule; above, a rounded rectangle.
constexpr double hauteurCapsule = 44;
constexpr double rayonGrand = 12;

// The ring lives in the parent of the control it marks and goes with it: a
// new one is made when one is to be shown.
QPointer<FocusRing>& anneauPartage()
{
    static QPointer<FocusRing> anneau;
    return anneau;
}

// Qt leaves a window in keyboard mode once Tab moved the focus in it,
// whatever the pointer does next. A press there ends that mode, so that a
// click never shows a ring: the window is drawn again without the rings of
// its own (a control's, or one an ancestor draws around it), and the shared
// one goes until the keyboard moves the focus again.
class FinDuClavier final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::MouseButtonPress || !objet->isWidgetType())
            return false;
        QWidget* fenetre = static_cast<QWidget*>(objet)->window();
        if (!fenetre->testAttribute(Qt::WA_KeyboardFocusChange))
            return false;
        fenetre->setAttribute(Qt::WA_KeyboardFocusChange, false);
        fenetre->update();
        if (anneauPartage())
            anneauPartage()->hide();
        return false;
    }
};

}  // namespace

void FocusRing::install()
{
    static bool installe = false;
    if (installe)
        return;
    installe = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* maintenant) {
        QPointer<FocusRing>& anneau = anneauPartage();
        if (!anneau && !marquable(maintenant))
            return;
        if (!anneau)
            anneau = new FocusRing;
        anneau->suivre(maintenant);
    });
    qApp->installEventFilter(new FinDuClavier(qApp));
}

void FocusRing::setOwnRing(QWidget* widget) { widget->setProperty(proprieteAnneauPropre, true); }

bool FocusRing::hasOwnRing(const QWidget* widget) { return widget->property(proprieteAnneauPropre).toBool(); }

void FocusRing::setCornerRadius(QWidget* widget, double rayon) { widget->setProperty(proprieteRayon, rayon); }

bool FocusRing::visibleOn(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

bool FocusRing::marquable(const QWidget* cible)
{
    return cible && !cible->isWindow() && !hasOwnRing(cible) && visibleOn(cible);
}

void FocusRing::paint(QPainter& p, const QRectF& cadre, std::optional<double> rayon)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor couleur = Color::focusRing().resolve();
    if (!rayon && cadre.height() <= hauteurCapsule)
        strokeCapsuleInside(p, cadre, couleur, epaisseur);
    else
        strokeRoundedRectInside(p, cadre, rayon.value_or(rayonGrand), couleur, epaisseur);
    p.restore();
}

FocusRing::FocusRing() : QWidget(nullptr)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    hide();
}

void FocusRing::suivre(QWidget* cible)
{
    if (cible_)
        cible_->removeEventFilter(this);
    cible_ = cible;
    if (!marquable(cible)) {
        hide();
        cible_ = nullptr;
        return;
    }
    // Over the control, in its parent: drawn after it, taking no click.
    setParent(cible->parentWidget());
    cible->installEventFilter(this);
    placer();
    show();
    raise();
}

void FocusRing::placer()
{
    if (cible_)
        setGeometry(cible_->geometry());
}

bool FocusRing::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == cible_) {
        switch (evenement->type()) {
        case QEvent::Move:
        case QEvent::Resize: placer(); break;
        case QEvent::Hide: hide(); break;
        case QEvent::Show:
            if (visibleOn(cible_)) {
                show();
                raise();
            }
            break;
        default: break;
        }
    }
    return false;
}

void FocusRing::paintEvent(QPaintEvent*)
{
    if (!cible_ || !visibleOn(cible_))
        return;
    QPainter p(this);
    const QVariant rayon = cible_->property(proprieteRayon);
    paint(p, QRectF(rect()), rayon.isValid() ? std::optional(rayon.toDouble()) : std::nullopt);
}

}  // namespace socleva
