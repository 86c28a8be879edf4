#include "SoclevaUI/fields/BrumelField.h"

#include "SoclevaUI/focus/FocusRing.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Surfaces.h"

#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace socleva {

namespace {
constexpr double rayon = 16;
}  // namespace

BrumelField::BrumelField(QWidget* editeur, QWidget* parent) : QWidget(parent), editeur_(editeur)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(12, 7, 12, 7);
    l->addWidget(editeur_);
    // Bare on the chrome: no frame, and a clear ground in the palette, which
    // the editor's context menu (a window of its own) does not inherit.
    if (auto* cadre = qobject_cast<QFrame*>(editeur_))
        cadre->setFrameShape(QFrame::NoFrame);
    if (auto* ligne = qobject_cast<QLineEdit*>(editeur_))
        ligne->setFrame(false);
    editeur_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The field draws the ring along its own edge: the shared one, laid over
    // the editor, would cross the text.
    FocusRing::setOwnRing(editeur_);
    editeur_->setAutoFillBackground(false);
    editeur_->installEventFilter(this);
    appliquerCouleurs();
    connect(&Appearance::shared(), &Appearance::changed, this, &BrumelField::appliquerCouleurs);
}

// The text in ink and the placeholder muted, in the light or dark appearance.
void BrumelField::appliquerCouleurs()
{
    QPalette pal = editeur_->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Color::ink().resolve());
    pal.setColor(QPalette::PlaceholderText, Color::inkMuted().resolve());
    pal.setColor(QPalette::Highlight, Color::accentWash().resolve());
    pal.setColor(QPalette::HighlightedText, Color::ink().resolve());
    editeur_->setPalette(pal);
    update();
}

// A window that loses its activation, or a context menu that opens, leaves the
// field its focus: neither is the end of an edit.
bool BrumelField::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        const auto raison = static_cast<QFocusEvent*>(e)->reason();
        const bool garde = e->type() == QEvent::FocusOut
                        && (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason);
        const bool focus = e->type() == QEvent::FocusIn || (garde && focus_);
        if (focus != focus_) {
            focus_ = focus;
            emit focusChanged(focus);
        }
        update();  // the ring comes and goes with the focus
    }
    return QWidget::eventFilter(objet, e);
}

void BrumelField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre = rect();
    p.fillPath(continuousRoundedRect(cadre, rayon), Color::surface().resolve());
    if (FocusRing::visibleOn(editeur_))
        FocusRing::paint(p, cadre, rayon);
    else
        strokeRoundedRectInside(p, cadre, rayon, Color::hairline().resolve(), 1);
}

}  // namespace socleva
