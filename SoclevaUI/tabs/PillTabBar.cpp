/*
 * Lays out and paints a bar of icon tabs on top of TabBar, which keeps the selection, runs the
 * slide and calls back here for geometry, colours and hint texts. Frames are computed afresh from
 * the widget's size, and icon sizes follow the base's slide progress, so pill and icons move
 * together.
 */
#include "SoclevaUI/tabs/PillTabBar.h"

#include "SoclevaUI/theme/Surfaces.h"

#include <QPainter>

namespace socleva {

namespace {
constexpr double marge = 3, ecart = 2, hauteurOnglet = 26, icone = 16, grossi = 1.08;
}

PillTabBar::PillTabBar(QList<Tab> tabs, int selection, bool avecDetails, QWidget* parent)
    : TabBar(int(tabs.size()), 280, parent), tabs_(std::move(tabs)), details_(avecDetails)
{
    for (const Tab& t : tabs_)
        icones_ << Icon::flex(t.icon);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The base starts at -1, without a pill, so this first selection appears in place instead of
    // sliding.
    setSelection(selection);
}

QSize PillTabBar::sizeHint() const
{
    const double n = tabs_.size();
    // Three tabs ask for 6 + 120 + 4 = 130 by 32; max() keeps an empty bar from counting a
    // negative gap.
    return QSize(int(2 * marge + n * 40 + std::max(0.0, n - 1) * ecart), int(hauteurOnglet + 2 * marge));
}

QSize PillTabBar::minimumSizeHint() const
{
    const double n = tabs_.size();
    return QSize(int(2 * marge + n * hauteurOnglet + std::max(0.0, n - 1) * ecart), int(hauteurOnglet + 2 * marge));
}

QList<QRectF> PillTabBar::layoutTabs() const
{
    QList<QRectF> cadres;
    const int n = int(tabs_.size());
    if (n == 0)
        return cadres;
    // At 130 wide, three tabs get (130 - 6 - 4) / 3 = 40 each, at x = 3, 45 and 87.
    const double largeur = (width() - 2 * marge - (n - 1) * ecart) / n;
    const double h = height() - 2 * marge;
    for (int i = 0; i < n; ++i)
        cadres << QRectF(marge + i * (largeur + ecart), marge, largeur, h);
    return cadres;
}

void PillTabBar::paintBar(QPainter& p) const { p.fillPath(capsule(rect()), Color::panel().resolve()); }

double PillTabBar::iconScale(int tab) const
{
    // Half-way, at t = 0.5, the growing and the shrinking icon are both at 1.04.
    const double t = slide();
    if (isSelected(tab))
        return 1 + (grossi - 1) * t;
    if (tab == formerSelection())
        return grossi - (grossi - 1) * t;
    return 1;
}

void PillTabBar::paintTab(QPainter& p, int tab, const QRectF& cadre) const
{
    const Color teinte = isSelected(tab) ? Color::ctaText() : Color::inkMuted();
    const double s = iconScale(tab) * icone;
    const QRectF zone(cadre.center().x() - s / 2, cadre.center().y() - s / 2, s, s);
    icones_[tab].paint(p, zone, teinte.resolve());
}

}  // namespace socleva
