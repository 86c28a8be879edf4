/*
 * Lays out and paints a row of icon-and-name tabs inside a capsule. One layout pass computes the
 * tab frames, and the size hint is derived from the last of them, so the bar's size follows its
 * contents. Names are measured and drawn with the same font, whose weight depends on the
 * selection.
 */
#include "SoclevaVelmora/onglets/BarreOngletsVelmora.h"

#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Surfaces.h"
#include "SoclevaUI/theme/Type.h"

#include <QFontMetricsF>
#include <QPainter>

namespace socleva {

namespace {
constexpr double marge = 3, ecart = 2, hauteurOnglet = 28, icone = 16, ecartIcone = 7, cote = 12;
}

BarreOngletsVelmora::BarreOngletsVelmora(QList<Onglet> onglets, int selection, Icone icone, QWidget* parent)
    : TabBar(int(onglets.size()), 400, parent), onglets_(std::move(onglets)), icone_(std::move(icone))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSelection(selection);
}

// The selected name is heavier and may be wider, so frames and size hint can change with the
// selection.
QFont BarreOngletsVelmora::police(int onglet) const { return brumelFont(13, isSelected(onglet) ? 500 : 400); }

QList<QRectF> BarreOngletsVelmora::layoutTabs() const
{
    QList<QRectF> cadres;
    double x = marge;
    for (int i = 0; i < onglets_.size(); ++i) {
        const double nom = std::ceil(QFontMetricsF(police(i)).horizontalAdvance(onglets_[i].nom));
        // A name 40 wide gives a tab of 87, and the next tab starts at 3 + 87 + 2 = 92.
        const double largeur = cote + icone + ecartIcone + nom + cote;
        cadres << QRectF(x, marge, largeur, hauteurOnglet);
        x += largeur + ecart;
    }
    return cadres;
}

QSize BarreOngletsVelmora::sizeHint() const
{
    const auto cadres = layoutTabs();
    // That single tab ends at 90, making the bar 93 × 34; with no tab only the two margins remain.
    const double largeur = cadres.isEmpty() ? 2 * marge : cadres.last().right() + marge;
    return QSize(int(std::ceil(largeur)), int(hauteurOnglet + 2 * marge));
}

void BarreOngletsVelmora::paintBar(QPainter& p) const
{
    p.fillPath(capsule(rect()), Velmora::papier().resolve());
    strokeCapsuleInside(p, rect(), Velmora::encre().opacity(0.07).resolve());
}

Color BarreOngletsVelmora::pillColor() const { return Velmora::action(); }

void BarreOngletsVelmora::paintTab(QPainter& p, int onglet, const QRectF& cadre) const
{
    const bool choisi = isSelected(onglet);
    const QRectF zoneIcone(cadre.left() + cote, cadre.center().y() - icone / 2, icone, icone);
    // Calling an empty std::function would throw. Without a painter the icon's space simply stays
    // blank.
    if (icone_)
        icone_(p, zoneIcone, onglet, choisi);
    p.setFont(police(onglet));
    p.setPen((choisi ? Velmora::surAction() : Velmora::ardoise()).resolve());
    const double x = zoneIcone.right() + ecartIcone;
    // The text area runs through the right padding to the tab's edge, leaving the name some slack.
    p.drawText(QRectF(x, cadre.top(), cadre.right() - x, cadre.height()), Qt::AlignLeft | Qt::AlignVCenter,
               onglets_[onglet].nom);
}

}  // namespace socleva
