/*
 * Turns mouse, keyboard and accessibility input into one selection and paints the bar from it.
 * Input goes through choose(), which checks the index, moves the pill with setSelection() and
 * emits selectionChanged; a caller that sets the selection itself gets no signal. Hit testing, the
 * pill and the focus ring all start from the subclass's layoutTabs(). Hover is a separate path:
 * entrer() and quitter() change survole_ and bulle_, then mettreAJourBulle() brings the shared
 * hint panel into line with them.
 */
#include "SoclevaUI/tabs/TabBar.h"

#include "SoclevaUI/tabs/AccessibleTabBar.h"

#include "SoclevaUI/focus/FocusRing.h"

#include "SoclevaUI/hints/HintBubble.h"
#include "SoclevaUI/hints/HintPanel.h"
#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace socleva {

namespace {
constexpr double reposAvantBulle = 0.35;

// The progress is not clamped, so a value above 1 carries the pill past its target: from x = 3 to
// 45, t = 1.1 gives 49.2.
QRectF entre(const QRectF& a, const QRectF& b, double t)
{
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
            a.height() + (b.height() - a.height()) * t};
}
}  // namespace

TabBar::TabBar(int nombre, double largeurInitiale, QWidget* parent)
    : QWidget(parent), nombre_(nombre), largeur_(largeurInitiale)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::setOwnRing(this);
    AccessibleTabBar::installFactory();
    ancre_.setView(this);
    // A step of the slide only asks for a repaint; paintEvent() works out the pill from slide().
    connect(&glissement_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// The panel is shared between bars and knows this one by the address of ancre_, so the hint has to
// go before that member does.
TabBar::~TabBar() { HintPanel::shared().hide(&ancre_); }

void TabBar::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    HintPanel::shared().hide(&ancre_);
}

void TabBar::mettreAJourBulle()
{
    // Without a screen frame there is nowhere to place the hint, and the call falls through to
    // hiding it.
    const auto cadre = ancre_.screenFrame();
    if (bulle_ && survole_ && hintAllowed(*survole_) && cadre) {
        auto* contenu = new HintBubble(hintTitle(*survole_), hintDetail(*survole_), std::nullopt,
                                       std::min(largeur_, 240.0));
        HintPanel::shared().show(contenu, *cadre, true, &ancre_, ancre_.window());
    } else {
        HintPanel::shared().hide(&ancre_);
    }
}

QRectF TabBar::tabRect(int tab) const
{
    const auto cadres = layoutTabs();
    return tab >= 0 && tab < cadres.size() ? cadres[tab] : QRectF();
}

int TabBar::tabAt(const QPointF& point) const
{
    const auto cadres = layoutTabs();
    // Tested against the capsule, not the rectangle: the cut corners and the gaps belong to no
    // tab.
    for (int i = 0; i < cadres.size(); ++i)
        if (capsule(cadres[i]).contains(point))
            return i;
    return -1;
}

double TabBar::slide() const { return glissement_.value().toDouble(); }

std::optional<QRectF> TabBar::pillRect() const
{
    if (selection_ < 0 || selection_ >= nombre_)
        return std::nullopt;
    const QRectF vers = tabRect(selection_);
    // Only the start of a slide is frozen. The target comes from the current layout, so a resize
    // moves the pill even mid-way.
    if (!depart_ || !glissement_.isMoving())
        return vers;
    return entre(*depart_, vers, slide());
}

void TabBar::setSelection(int tab)
{
    if (tab == selection_)
        return;
    // The slide starts from where the pill is drawn now, even mid-way.
    depart_ = pillRect();
    // These two change after depart_ is taken, because pillRect() reads selection_ and the running
    // slide.
    ancienne_ = selection_;
    selection_ = tab;
    // Coming from no tab there is nowhere to slide from: progress jumps to 1 and the pill appears
    // in place.
    glissement_.jumpTo(depart_ ? 0.0 : 1.0);
    if (depart_)
        glissement_.animateTo(1.0, Motion::adapt(Motion::snappy(), Appearance::shared().reduceMotion()));
    updateGeometry();
    update();
    // An index out of range clears the pill but is not announced, as there is no child to name.
    if (QAccessible::isActive() && tab >= 0 && tab < nombre_) {
        QAccessibleEvent evenement(this, QAccessible::Selection);
        evenement.setChild(tab);
        QAccessible::updateAccessibility(&evenement);
    }
}

int TabBar::focusedTab() const { return selection_ >= 0 && selection_ < nombre_ ? selection_ : -1; }

void TabBar::choose(int tab)
{
    if (tab < 0 || tab >= nombre_)
        return;
    // setSelection() returns early for the tab already selected, yet the signal below still goes
    // out.
    setSelection(tab);
    emit selectionChanged(tab);
}

void TabBar::keyPressEvent(QKeyEvent* e)
{
    const int depuis = focusedTab();
    // With no tab selected depuis is -1, so Left and Right both lead to tab 0. The arrows stop at
    // the ends without wrapping, and in an empty bar choose() rejects the index.
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: choose(std::max(0, depuis - 1)); break;
    case Qt::Key_Right:
    case Qt::Key_Down: choose(std::min(nombre_ - 1, depuis + 1)); break;
    case Qt::Key_Home: choose(0); break;
    case Qt::Key_End: choose(nombre_ - 1); break;
    default: QWidget::keyPressEvent(e); return;
    }
    // Arrow keys bring no change of focus, so the window gets its keyboard mark here.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    e->accept();
}

void TabBar::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    update();
}

void TabBar::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

void TabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Painted back to front: the pill covers the track and lies under the tabs' content.
    paintBar(p);
    if (const auto pilule = pillRect())
        p.fillPath(capsule(*pilule), pillColor().resolve());
    const auto cadres = layoutTabs();
    for (int i = 0; i < cadres.size(); ++i)
        paintTab(p, i, cadres[i]);
    // The focus ring, once the keyboard is in use in the window: around the tab
    // it acts from, or the whole bar.
    if (FocusRing::visibleOn(this)) {
        // Indexing cadres with this relies on layoutTabs() returning a frame for each of the
        // nombre_ tabs.
        const int onglet = focusedTab();
        FocusRing::paint(p, onglet >= 0 ? cadres[onglet] : QRectF(rect()));
    }
}

void TabBar::mouseMoveEvent(QMouseEvent* e)
{
    const int sous = tabAt(e->position());
    // The old tab is left before the new one is entered: quitter() clears bulle_, so the new tab
    // waits its own delay. Over a gap sous is -1 and only the leaving happens.
    if (survole_ && *survole_ != sous)
        quitter(*survole_);
    if (sous >= 0 && survole_ != sous)
        entrer(sous);
}

void TabBar::leaveEvent(QEvent*)
{
    if (survole_)
        quitter(*survole_);
}

// A press acts: the hint goes at once, until the pointer enters a tab again.
void TabBar::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (bulle_) {
        bulle_ = false;
        mettreAJourBulle();
    }
}

void TabBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The tab under the pointer at release counts, not the one pressed; a release off the tabs
    // gives -1, which choose() ignores.
    choose(tabAt(e->position()));
}

void TabBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    largeur_ = width();
}

// The delay is never cancelled: when it ends it checks that the pointer still
// rests on the same tab.
void TabBar::entrer(int tab)
{
    survole_ = tab;
    mettreAJourBulle();
    // A tab left and entered again within the delay has two tasks pending; the test on bulle_
    // keeps the second from building the hint again.
    Clock::current().after(reposAvantBulle, this, [this, tab] {
        if (survole_ == tab && !bulle_) {
            bulle_ = true;
            mettreAJourBulle();
        }
    });
}

void TabBar::quitter(int tab)
{
    if (survole_ != tab)
        return;
    survole_.reset();
    bulle_ = false;
    mettreAJourBulle();
}

}  // namespace socleva
