#pragma once

#include "SoclevaUI/tabs/TabBar.h"
#include "SoclevaUI/theme/Icon.h"

namespace socleva {

// A capsule of icon-only tabs in the panel colour; the selected tab sits on a
// pill in the call-to-action colour and its icon grows to 1.08. The bar takes
// the width it is given and shares it equally between the tabs.
class PillTabBar : public TabBar {
public:
    struct Tab {
        QString icon;
        QString label;   // accessibility label and hint title
        QString detail;  // hint detail (only when the bar has details)
    };

    // `avecDetails` false: the bar has no detail function and shows no hints.
    PillTabBar(QList<Tab> tabs, int selection, bool avecDetails, QWidget* parent = nullptr);

    const QList<Tab>& tabs() const { return tabs_; }
    double iconScale(int tab) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QList<QRectF> layoutTabs() const override;
    void paintBar(QPainter& p) const override;
    Color pillColor() const override { return Color::ctaFill(); }
    void paintTab(QPainter& p, int tab, const QRectF& cadre) const override;
    // Also for the selected tab; none without details.
    bool hintAllowed(int) const override { return details_; }
    QString hintTitle(int tab) const override { return tabs_[tab].label; }
    // Empty without details: the tabs then carry an empty description.
    QString hintDetail(int tab) const override { return details_ ? tabs_[tab].detail : QString(); }

private:
    QList<Tab> tabs_;
    QList<Icon> icones_;  // read once: the bar repaints at every step of the pill's slide
    bool details_;
};

}  // namespace socleva
