/*
 * Offers one choice among several options in two forms: a painted strip of segments when it fits
 * the width, else a drop-down menu. The strip holds the index that the row reports, and signals in
 * both directions keep the menu on the same one. The form is chosen again at each resize. The
 * strip resolves its colours whenever it paints, whereas the menu keeps them in a palette that is
 * rebuilt when the appearance changes.
 */
#include "SoclevaUI/rows/SegmentedRow.h"

#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace socleva {

namespace {
constexpr double margeSegment = 12, hauteurSegments = 28, bord = 2;
QFont policeSegments() { return brumelFont(13, 400); }
}  // namespace

// The first option starts selected; with no options the index is -1.
SegmentedControl::SegmentedControl(QStringList options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), courant_(options_.isEmpty() ? -1 : 0)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

double SegmentedControl::largeurSegment(int i) const
{
    // The text width is rounded up so that the label is not cut: an advance of 40.3 gives 41 + 2 ×
    // 12 = 65.
    return std::ceil(QFontMetricsF(policeSegments()).horizontalAdvance(options_[i])) + 2 * margeSegment;
}

QSize SegmentedControl::sizeHint() const
{
    // Segments of 65 and 50 need 2 + 65 + 50 + 2 = 119, the border counted on both sides.
    double l = 2 * bord;
    for (int i = 0; i < options_.size(); ++i)
        l += largeurSegment(i);
    return {int(std::ceil(l)), int(hauteurSegments)};
}

QRectF SegmentedControl::segmentRect(int i) const
{
    // Segments touch, so each starts where the widths before it end: after a first one of 65, the
    // second starts at 2 + 65 = 67.
    double x = bord;
    for (int k = 0; k < i; ++k)
        x += largeurSegment(k);
    return {x, bord, largeurSegment(i), hauteurSegments - 2 * bord};
}

void SegmentedControl::setCurrentIndex(int i)
{
    // Ignoring the index already held is what stops the strip and the menu from signalling each
    // other endlessly. An index out of range changes nothing.
    if (i == courant_ || i < 0 || i >= options_.size())
        return;
    courant_ = i;
    update();
    emit currentIndexChanged(i);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(continuousRoundedRect(QRectF(rect()), 9), Color::panel().resolve());
    strokeRoundedRectInside(p, rect(), 9, Color::hairline().resolve());
    p.setFont(policeSegments());
    for (int i = 0; i < options_.size(); ++i) {
        const QRectF r = segmentRect(i);
        if (i == courant_)
            p.fillPath(continuousRoundedRect(r, 7), Color::ctaFill().resolve());
        p.setPen((i == courant_ ? Color::ctaText() : Color::inkMuted()).resolve());
        p.drawText(r, Qt::AlignCenter, options_[i]);
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent* e)
{
    // A press on the border, outside every segment, leaves the choice as it is.
    for (int i = 0; i < options_.size(); ++i)
        if (segmentRect(i).contains(e->position()))
            setCurrentIndex(i);
}

SegmentedRow::SegmentedRow(const QString& titre, const QStringList& options, QWidget* parent)
    : QWidget(parent), titre_(new QLabel(titre)), segments_(new SegmentedControl(options)), menu_(new QComboBox)
{
    // Filling the empty menu selects its first entry, which matches the strip; the signals are
    // connected only afterwards, so nothing is emitted during construction.
    menu_->addItems(options);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(titre_, 0, Qt::AlignLeft);
    l->addWidget(segments_, 0, Qt::AlignLeft);
    l->addWidget(menu_);
    menu_->hide();
    brumelText(menu_, 13, 400);
    habillerMenu();
    connect(&Appearance::shared(), &Appearance::changed, this, &SegmentedRow::habillerMenu);
    connect(segments_, &SegmentedControl::currentIndexChanged, this, [this](int i) {
        menu_->setCurrentIndex(i);
        emit currentIndexChanged(i);
    });
    // A choice in the menu goes through the strip. Picking entry 2 sets the strip to 2, whose
    // signal sets the menu to 2 again, a silent no-op, and then emits the row's signal once.
    connect(menu_, &QComboBox::currentIndexChanged, segments_, &SegmentedControl::setCurrentIndex);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int SegmentedRow::currentIndex() const { return segments_->currentIndex(); }
void SegmentedRow::setCurrentIndex(int i) { segments_->setCurrentIndex(i); }
// isVisible would be false while the window is not on screen, whichever form is chosen; isHidden
// does not depend on that.
bool SegmentedRow::showsSegments() const { return !segments_->isHidden(); }

// Resolved colours are fixed values, so this must run again after each change of appearance.
void habillerMenu(QComboBox* menu)
{
    QPalette pal = menu->palette();
    for (auto role : {QPalette::Button, QPalette::Base, QPalette::Window})
        pal.setColor(role, Color::surface().resolve());
    for (auto role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText, QPalette::HighlightedText})
        pal.setColor(role, Color::ink().resolve());
    pal.setColor(QPalette::Highlight, Color::accentWash().resolve());
    menu->setPalette(pal);
    // The drop-down list is a widget of its own and is given the same palette explicitly.
    menu->view()->setPalette(pal);
}

void SegmentedRow::habillerMenu() { socleva::habillerMenu(menu_); }

void SegmentedRow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    choisirForme(width());
}

void SegmentedRow::choisirForme(int largeur)
{
    // A strip that needs 119 still shows at a width of 119 and gives way to the menu at 118.
    const bool segments = segments_->sizeHint().width() <= largeur;
    // Visibility is touched only when the form really changes, which spares a new layout at every
    // resize.
    if (segments == showsSegments())
        return;
    segments_->setVisible(segments);
    menu_->setVisible(!segments);
}

}  // namespace socleva
