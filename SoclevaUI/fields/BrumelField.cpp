#include "SoclevaUI/fields/BrumelField.h"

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

QColor melange(const QColor& a, const QColor& b, double t)
{
    auto m = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(float(m(a.redF(), b.redF())), float(m(a.greenF(), b.greenF())),
                            float(m(a.blueF(), b.blueF())), float(m(a.alphaF(), b.alphaF())));
}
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
    editeur_->setAutoFillBackground(false);
    editeur_->installEventFilter(this);
    appliquerCouleurs();
    connect(&Appearance::shared(), &Appearance::changed, this, &BrumelField::appliquerCouleurs);
    connect(&bordure_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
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

double BrumelField::focusAmount() const { return bordure_.value().toDouble(); }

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
            // The same 0.12 s whatever the reduce-motion setting: it is a fade, not a movement.
            bordure_.animateTo(focus ? 1.0 : 0.0, Animation::easeOut(0.12));
            emit focusChanged(focus);
        }
    }
    return QWidget::eventFilter(objet, e);
}

void BrumelField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre = rect();
    p.fillPath(continuousRoundedRect(cadre, rayon), Color::surface().resolve());
    const double t = focusAmount();
    strokeRoundedRectInside(p, cadre, rayon, melange(Color::hairline().resolve(), Color::brandAccent().resolve(), t),
                            1 + 0.5 * t);
}

}  // namespace socleva
