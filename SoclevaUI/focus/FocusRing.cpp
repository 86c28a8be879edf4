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
constexpr double epaisseur = 2;
// Up to this height a control gets a capsule; above, a rounded rectangle.
constexpr double hauteurCapsule = 44;
constexpr double rayonGrand = 12;

}  // namespace

void FocusRing::install()
{
    static bool installe = false;
    if (installe)
        return;
    installe = true;
    // The ring lives in the parent of the control it marks and goes with
    // it: a new one is made when one is to be shown.
    static QPointer<FocusRing> anneau;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* maintenant) {
        if (!anneau && !marquable(maintenant))
            return;
        if (!anneau)
            anneau = new FocusRing;
        anneau->suivre(maintenant);
    });
}

void FocusRing::setOwnRing(QWidget* widget) { widget->setProperty(proprieteAnneauPropre, true); }

bool FocusRing::hasOwnRing(const QWidget* widget) { return widget->property(proprieteAnneauPropre).toBool(); }

bool FocusRing::visibleOn(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

bool FocusRing::marquable(const QWidget* cible)
{
    return cible && !cible->isWindow() && !hasOwnRing(cible) && visibleOn(cible);
}

void FocusRing::paint(QPainter& p, const QRectF& cadre)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor couleur = Color::brandAccent().resolve();
    if (cadre.height() <= hauteurCapsule)
        strokeCapsuleInside(p, cadre, couleur, epaisseur);
    else
        strokeRoundedRectInside(p, cadre, rayonGrand, couleur, epaisseur);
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
    paint(p, QRectF(rect()));
}

}  // namespace socleva
