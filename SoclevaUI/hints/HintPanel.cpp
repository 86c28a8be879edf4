/*
 * Places, shows and fades the one window that carries hover hints. show() takes a bubble, works
 * out its place from the anchor and the screen, moves and shapes the window, then either leaves it
 * steady or restarts the fade, depending on whether the same owner already has it up. hide()
 * undoes this for the recorded owner alone. The placement is plain arithmetic in frame(), done
 * with y upwards, so show() reflects its rectangles on the way in and the result on the way out.
 */
#include "SoclevaUI/hints/HintPanel.h"

#include "SoclevaUI/hints/HintBubble.h"
#include "SoclevaUI/bureau/Composition.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Motion.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace socleva {

namespace {

constexpr double ecart = 8, marge = 8;

// Global coordinates run downwards; the placement reasons upwards. Reflecting
// y keeps every distance, so the two agree.
QRectF versLeHaut(const QRectF& r) { return {r.x(), -(r.y() + r.height()), r.width(), r.height()}; }

}  // namespace

QRectF HintPanel::frame(QSizeF taille, QRectF pres, bool preferBelow, QRectF visible)
{
    // With y upwards, bottom() is a rectangle's upper edge and top() its lower one. For an anchor
    // from y 100 to 120 and a bubble 40 high, dessus is 128 and dessous 52.
    const double dessus = pres.bottom() + ecart;  // maxY of the anchor (y upwards)
    const double dessous = pres.top() - ecart - taille.height();
    double y;
    // Only the preferred side is tested. If the other is too tight as well, the clamp below moves
    // the bubble, which may then cover the anchor.
    if (preferBelow)
        y = dessous < visible.top() + marge ? dessus : dessous;
    else
        y = dessus + taille.height() > visible.bottom() - marge ? dessous : dessus;
    double x = pres.center().x() - taille.width() / 2;
    // The lower bound is applied first, so the right one wins for a bubble that is too wide: 300
    // in a frame from 0 to 200 gives x = -108.
    x = std::min(std::max(x, visible.left() + marge), visible.right() - taille.width() - marge);
    y = std::min(std::max(y, visible.top() + marge), visible.bottom() - taille.height() - marge);
    return {std::round(x), std::round(y), taille.width(), taille.height()};
}

HintPanel& HintPanel::shared()
{
    // Not deleted, so no widget is destroyed after the QApplication is gone, and the lambdas that
    // capture this stay valid.
    static HintPanel* unique = new HintPanel;
    return *unique;
}

// Members are initialised in declaration order, so panneau_ exists when forme_ receives it.
HintPanel::HintPanel()
    : panneau_(new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)), forme_(*panneau_)
{
    panneau_->setAttribute(Qt::WA_ShowWithoutActivating);
    panneau_->setAttribute(Qt::WA_TransparentForMouseEvents);
    panneau_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    panneau_->setWindowFlag(Qt::WindowTransparentForInput);
    panneau_->setFont(brumelFont(13, 400));
    auto* l = new QVBoxLayout(panneau_);
    l->setContentsMargins(0, 0, 0, 0);
    fondu_ = new Transition(0.0, panneau_);
    const auto suivreFondu = [this] { panneau_->setWindowOpacity(fondu_->value().toDouble()); };
    QObject::connect(fondu_, &QVariantAnimation::valueChanged, panneau_, suivreFondu);
    QObject::connect(fondu_, &Transition::arrived, panneau_, suivreFondu);
    // Hidden while the program is not active; the owner stays recorded.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, panneau_, [this](Qt::ApplicationState e) {
        // With the owner kept, its later hide() still matches; a new show() finds the window
        // invisible and fades in afresh.
        if (e != Qt::ApplicationActive)
            panneau_->hide();
    });
}

bool HintPanel::isShown() const { return panneau_->isVisible(); }

QRect HintPanel::visibleFrame(const QRect& pres, QWidget* fenetre) const
{
    // The client window's screen comes first, then the first one the anchor touches, then the
    // primary; the fixed rectangle serves only when there is no screen at all.
    QScreen* ecran = fenetre ? fenetre->screen() : nullptr;
    if (!ecran)
        for (QScreen* s : QGuiApplication::screens())
            if (s->geometry().intersects(pres)) {
                ecran = s;
                break;
            }
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect(0, 0, 1440, 900);
}

void HintPanel::show(QWidget* contenu, const QRect& pres, bool preferBelow, const void* owner, QWidget* fenetre)
{
    // The same widget may be passed again and is then kept. A replaced one goes through the event
    // loop, so code still running inside it stays valid.
    if (contenu_ && contenu_ != contenu)
        contenu_->deleteLater();
    contenu_ = contenu;
    panneau_->layout()->addWidget(contenu);
    const QSize taille = contenu->sizeHint();

    const QRectF cadre = versLeHaut(frame(taille, versLeHaut(pres), preferBelow, versLeHaut(visibleFrame(pres, fenetre))));
    if (fenetre && panneau_->parentWidget() != fenetre->window()) {
        const bool visible = panneau_->isVisible();
        // setParent() hides a window, so one that was up is shown again; otherwise the test below
        // would take the same owner for a new one. Passing the flags keeps the panel a top-level
        // window.
        panneau_->setParent(fenetre->window(), panneau_->windowFlags());
        if (visible)
            panneau_->show();
    }
    panneau_->setGeometry(cadre.toRect());
    faconner(taille);

    // Must be read before the owner is overwritten and the window shown. A null owner does not
    // count as the same client, so its hint fades in each time.
    const bool memeClient = panneau_->isVisible() && proprietaire_ && proprietaire_ == owner;
    proprietaire_ = owner;
    if (!memeClient)
        fondu_->jumpTo(0.0);
    panneau_->show();
    panneau_->raise();
    // A click that lands on the bubble, the pointer just arrived on the
    // control beneath, is that control's.
    passPointerThrough(panneau_);
    if (memeClient)
        return;  // a hint shown again for the same client does not flicker
    if (Appearance::shared().reduceMotion())
        fondu_->jumpTo(1.0);
    else
        fondu_->animateTo(1.0, Animation::easeOut(0.12));
}

// The bubble's rounded rectangle as the window's shape, its surface colour
// behind the smoothed edge when the window is opaque.
void HintPanel::faconner(QSize taille)
{
    forme_.faconner(continuousRoundedRect(QRectF(QPointF(), QSizeF(taille)), HintBubble::cornerRadius));
    QPalette pal = panneau_->palette();
    pal.setColor(QPalette::Window, Color::surface().resolve());
    panneau_->setPalette(pal);
}

void HintPanel::hide(const void* owner)
{
    // A late call from a previous owner must not take down the hint that replaced its own.
    if (!proprietaire_ || proprietaire_ != owner)
        return;
    proprietaire_ = nullptr;
    fondu_->jumpTo(0.0);
    panneau_->hide();
    // Detached from the client's window, whose destruction would otherwise delete the panel as its
    // child.
    panneau_->setParent(nullptr, panneau_->windowFlags());
}

}  // namespace socleva
