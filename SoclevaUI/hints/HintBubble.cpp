#include "HintBubble.h"

#include "theme/Color.h"
#include "theme/Surfaces.h"
#include "theme/Type.h"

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
    const QRectF r = QFontMetricsF(policePetite())
                         .boundingRect(QRectF(0, 0, largeurTexte, 1e6), Qt::TextWordWrap | Qt::AlignLeft, detail_);
    return {cote, haut + hauteurTitre() + ecartLignes, largeurTexte, std::ceil(r.height())};
}

QSize HintBubble::sizeHint() const
{
    return QSize(int(std::lround(largeur_)), int(std::ceil(cadreDetail().bottom() + haut)));
}

void HintBubble::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre(0, 0, largeur_, height());
    p.fillPath(continuousRoundedRect(cadre, 16), Color::surface().resolve());
    strokeRoundedRectInside(p, cadre, 16, Color::brandAccent().resolve());

    const QColor encre = Color::ink().resolve();
    p.setFont(policeTitre());
    p.setPen(encre);
    const QRectF ligne(cote, haut, largeur_ - 2 * cote, hauteurTitre());
    p.drawText(ligne, Qt::AlignLeft | Qt::AlignVCenter, titre_);
    if (raccourci_) {
        const double x = cote + QFontMetricsF(policeTitre()).horizontalAdvance(titre_) + ecartRaccourci;
        const QFontMetricsF m(policePetite());
        const QRectF capsuleRaccourci(x, ligne.center().y() - (m.height() + 2) / 2,
                                      m.horizontalAdvance(*raccourci_) + 12, m.height() + 2);
        p.fillPath(capsule(capsuleRaccourci), Color::accentWash().resolve());
        p.setFont(policePetite());
        p.drawText(capsuleRaccourci, Qt::AlignCenter, *raccourci_);
    }
    p.setFont(policePetite());
    p.setPen(Color::inkMuted().resolve());
    p.drawText(cadreDetail(), Qt::TextWordWrap | Qt::AlignLeft, detail_);
}

}  // namespace socleva
