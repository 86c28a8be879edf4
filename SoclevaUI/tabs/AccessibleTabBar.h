#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace socleva {

class TabBar;

// What assistive technologies see of a tab bar: a page-tab list whose
// children are its tabs, each with its name, its description and whether it
// is the selected one; pressing a tab selects it.
class AccessibleTabBar final : public QAccessibleWidget {
public:
    explicit AccessibleTabBar(TabBar* barre);
    ~AccessibleTabBar() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* enfant) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Installed once by the first tab bar made.
    static void installFactory();

private:
    TabBar* barre() const;
    mutable QHash<int, QAccessible::Id> onglets_;
};

}  // namespace socleva
