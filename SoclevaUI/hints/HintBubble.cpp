/*
 * Lays out and paints a bubble of given width: a title, an optional shortcut capsule beside it and
 * a wrapped detail below. The geometry is recomputed from the texts and the width on each call,
 * and sizeHint() and paintEvent() share it, so the measured size and the drawing agree.
 */
#include "SoclevaUI/hints/HintBubble.h"

#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QFontMetricsF>
#include <QPainter>

namespace socleva {

namespace {
constexpr double cote = 12, haut = 9, ecartLignes = 4, ecartRaccourci = 8;
QFont policeTitre() { return brumelFont(13, 400); }
QFont policePetite() { return brumelFont(11, 400); }
double hauteurTitre() { return std::ceil(QFontMetricsF(policeTitre()).height()); }
}  // namespace

HintBubble::HintBubble(QString title, QString detail, std::optional<QString> shortcut, double width, QWidget* parent)
    : QWidget(parent), titre_(std::move(title)), detail_(std::move(detail)), raccourci_(std::move(shortcut)),
      largeur_(width)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(sizeHint());
}

QRectF HintBubble::cadreDetail() const
{
    const double largeurTexte = std::max(1.0, largeur_ - 2 * cote);
    // The huge height leaves wrapping limited by width alone. Font and flags must match those of
    // the detail's drawText(), or the drawn lines could outgrow the measured height.
    const QRectF r = QFontMetricsF(policePetite())
                         .boundingRect(QRectF(0, 0, largeurTexte, 1e6), Qt::TextWordWrap | Qt::AlignLeft, detail_);
    return {cote, haut + hauteurTitre() + ecartLignes, largeurTexte, std::ceil(r.height())};
}

QSize HintBubble::sizeHint() const
{
    // With a title 16 high and a detail of 28, the detail starts at 9 + 16 + 4 = 29 and ends at
    // 57, giving a height of 66.
    return QSize(int(std::lround(largeur_)), int(std::ceil(cadreDetail().bottom() + haut)));
}

QRectF HintBubble::ligneTitre() const { return {cote, haut, std::max(1.0, largeur_ - 2 * cote), hauteurTitre()}; }

QRectF HintBubble::shortcutRect() const
{
    if (!raccourci_)
        return {};
    const QFontMetricsF m(policePetite());
    const QRectF ligne = ligneTitre();
    const double largeur = std::min(m.horizontalAdvance(*raccourci_) + 12, ligne.width());
    const double titre = QFontMetricsF(policeTitre()).horizontalAdvance(shownTitle());
    // The capsule follows the title as shown, but never passes the line's right edge: at width
    // 240, a title of 60 puts it at 12 + 60 + 8 = 80.
    const double x = std::min(ligne.left() + titre + ecartRaccourci, ligne.right() - largeur);
    return {x, ligne.center().y() - (m.height() + 2) / 2, largeur, m.height() + 2};
}

QString HintBubble::shownTitle() const
{
    double place = ligneTitre().width();
    // Must reserve what shortcutRect() uses; calling it here would recurse. At width 240, a
    // shortcut text of 30 leaves 216 - 50 = 166 for the title.
    if (raccourci_)
        place -= QFontMetricsF(policePetite()).horizontalAdvance(*raccourci_) + 12 + ecartRaccourci;
    return QFontMetricsF(policeTitre()).elidedText(titre_, Qt::ElideRight, std::max(0.0, place));
}

void HintBubble::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre(0, 0, largeur_, height());
    p.fillPath(continuousRoundedRect(cadre, cornerRadius), Color::surface().resolve());
    strokeRoundedRectInside(p, cadre, cornerRadius, Color::brandAccent().resolve());

    p.setFont(policeTitre());
    p.setPen(Color::ink().resolve());
    p.drawText(ligneTitre(), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
    if (raccourci_) {
        const QRectF capsuleRaccourci = shortcutRect();
        p.fillPath(capsule(capsuleRaccourci), Color::accentWash().resolve());
        p.setFont(policePetite());
        p.drawText(capsuleRaccourci, Qt::AlignCenter, *raccourci_);
    }
    p.setFont(policePetite());
    p.setPen(Color::inkMuted().resolve());
    p.drawText(cadreDetail(), Qt::TextWordWrap | Qt::AlignLeft, detail_);
}

}  // namespace socleva
