#pragma once

#include "SoclevaUI/tabs/TabBar.h"

#include <functional>

namespace socleva {

// The sky style's tab bar: tabs with an icon and a name in a white capsule
// with a faint border; the selected tab sits on a dark pill. The bar keeps its
// ideal size.
class BarreOngletsVelmora : public socleva::TabBar {
public:
    struct Onglet {
        QString nom;     // visible label, accessibility label and hint title
        QString detail;  // accessibility hint and hint detail
    };
    // Paints a tab's icon in its 16 × 16 frame; `choisi` for the selected tab.
    using Icone = std::function<void(QPainter&, const QRectF&, int onglet, bool choisi)>;

    BarreOngletsVelmora(QList<Onglet> onglets, int selection, Icone icone, QWidget* parent = nullptr);

    const QList<Onglet>& onglets() const { return onglets_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    QList<QRectF> layoutTabs() const override;
    void paintBar(QPainter& p) const override;
    socleva::Color pillColor() const override;
    void paintTab(QPainter& p, int onglet, const QRectF& cadre) const override;
    // Never for the selected tab.
    bool hintAllowed(int onglet) const override { return !isSelected(onglet); }
    QString hintTitle(int onglet) const override { return onglets_[onglet].nom; }
    QString hintDetail(int onglet) const override { return onglets_[onglet].detail; }

private:
    QFont police(int onglet) const;
    QList<Onglet> onglets_;
    Icone icone_;
};

}  // namespace socleva
