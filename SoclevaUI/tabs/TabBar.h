#pragma once

#include "SoclevaUI/anchor/ScreenAnchor.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Motion.h"

#include <QWidget>

#include <optional>

namespace socleva {

// What the two tab bars share: tabs by index, a selection owned by the caller
// (-1 or any index out of range marks no tab), a pill under the selected tab
// that slides to the new tab with the snappy spring (0.15 s ease-out with
// reduce motion), and the hover state behind the hints: the tab under the
// pointer and whether the pointer has rested 0.35 s on it.
//
// The bar takes keyboard focus (a ring marks it): the arrow keys, Home and End
// choose a tab. Assistive technologies see each tab with its name, its
// description and whether it is selected (AccessibleTabBar).
class TabBar : public QWidget {
    Q_OBJECT
public:
    int count() const { return nombre_; }
    int selection() const { return selection_; }
    // The caller's value changed (or is given at first): the pill follows.
    void setSelection(int tab);

    std::optional<int> hovered() const { return survole_; }
    bool hintShown() const { return bulle_; }
    double barWidth() const { return largeur_; }
    ScreenAnchor& anchor() { return ancre_; }

    QRectF tabRect(int tab) const;
    int tabAt(const QPointF& point) const;
    // The pill as drawn now (moving during the slide); none when no tab is selected.
    std::optional<QRectF> pillRect() const;

    // A tab's name and description, as hints and assistive technologies show them.
    QString tabName(int tab) const { return hintTitle(tab); }
    QString tabDescription(int tab) const { return hintDetail(tab); }
    // The tab the keyboard acts from: the selected one, or -1.
    int focusedTab() const;
    // Chooses `tab` as a click does: the pill moves and selectionChanged is emitted.
    void choose(int tab);

signals:
    // A tab was clicked (also the selected one): the caller stores it.
    void selectionChanged(int tab);

protected:
    TabBar(int nombre, double largeurInitiale, QWidget* parent);
    ~TabBar() override;

    bool isSelected(int tab) const { return tab == selection_; }
    // How far the pill has come from the former tab to the selected one, 0 → 1.
    double slide() const;
    int formerSelection() const { return ancienne_; }

    virtual QList<QRectF> layoutTabs() const = 0;
    virtual void paintBar(QPainter& p) const = 0;
    virtual Color pillColor() const = 0;
    virtual void paintTab(QPainter& p, int tab, const QRectF& cadre) const = 0;
    // Whether the hovered tab may show its hint, and its title and detail.
    virtual bool hintAllowed(int tab) const = 0;
    virtual QString hintTitle(int tab) const = 0;
    virtual QString hintDetail(int tab) const = 0;

    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    // Runs whenever `hovered` or `hintShown` changes: shows the hovered tab's
    // hint under the whole bar, at most 240 and at most the bar wide, or hides
    // this bar's hint.
    void mettreAJourBulle();
    void entrer(int tab);
    void quitter(int tab);

    int nombre_;
    int selection_ = -1;
    int ancienne_ = -1;
    std::optional<QRectF> depart_;  // where the pill was when the selection changed
    Transition glissement_{1.0};
    std::optional<int> survole_;
    bool bulle_ = false;
    double largeur_;
    ScreenAnchor ancre_;
};

}  // namespace socleva
