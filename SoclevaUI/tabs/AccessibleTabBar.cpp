/*
 * Exposes a tab bar to assistive technologies as a parent interface with a light child for each
 * tab, and lets Qt find the parent through an interface factory. A child holds a guarded pointer
 * to the bar and an index, and reads name, state and geometry from the bar at each query, so
 * nothing is pushed to it when the selection moves. The parent creates a child on first request,
 * registers it with Qt and keeps its id in onglets_; later lookups go through that id, and the
 * destructor deletes what was registered.
 */
#include "SoclevaUI/tabs/AccessibleTabBar.h"

#include "SoclevaUI/tabs/TabBar.h"

namespace socleva {

namespace {

// One tab of a bar: not an object of its own, named by its index.
class AccessibleTab final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleTab(TabBar* barre, int index) : barre_(barre), index_(index) {}

    // The QPointer turns null when the bar is destroyed, so a client that still holds this
    // interface finds it invalid.
    bool isValid() const override { return barre_ && index_ < barre_->count(); }
    // With no QObject behind a tab, Qt cannot look the interface up by object; it is registered by
    // hand and reached by its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return barre_ ? barre_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(barre_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: return barre_->tabName(index_);
        case QAccessible::Description: return barre_->tabDescription(index_);
        default: return {};
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Rounded outwards so that a fractional tab is wholly covered: x from 3 to 45.4 becomes 3
        // to 46.
        const QRect r = barre_->tabRect(index_).toAlignedRect();
        return {barre_->mapToGlobal(r.topLeft()), r.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = barre_->selection() == index_;
        s.focused = barre_->hasFocus() && barre_->focusedTab() == index_;
        s.invisible = !barre_->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the action base lies at another address than the first base, and the
        // caller reads the void* back as that exact type.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid())
            barre_->choose(index_);
    }

private:
    QPointer<TabBar> barre_;
    int index_;
};

QAccessibleInterface* fabrique(const QString& classe, QObject* objet)
{
    // Qt asks with the name of the object's class, then with those of its base classes, so
    // subclasses of TabBar are matched too.
    if (classe == QLatin1String("socleva::TabBar"))
        if (auto* barre = qobject_cast<TabBar*>(objet))
            return new AccessibleTabBar(barre);
    return nullptr;
}

}  // namespace

AccessibleTabBar::AccessibleTabBar(TabBar* barre) : QAccessibleWidget(barre, QAccessible::PageTabList) {}

AccessibleTabBar::~AccessibleTabBar()
{
    for (QAccessible::Id id : std::as_const(onglets_))
        QAccessible::deleteAccessibleInterface(id);
}

// The constructor accepts only a TabBar, so the downcast holds.
TabBar* AccessibleTabBar::barre() const { return static_cast<TabBar*>(widget()); }

int AccessibleTabBar::childCount() const { return barre()->count(); }

QAccessibleInterface* AccessibleTabBar::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // A tab keeps one interface from call to call; indexOfChild() depends on it, as it compares
    // pointers.
    if (const auto id = onglets_.constFind(index); id != onglets_.cend())
        return QAccessible::accessibleInterface(*id);
    auto* onglet = new AccessibleTab(barre(), index);
    onglets_.insert(index, QAccessible::registerAccessibleInterface(onglet));
    return onglet;
}

int AccessibleTabBar::indexOfChild(const QAccessibleInterface* enfant) const
{
    for (auto it = onglets_.cbegin(); it != onglets_.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == enfant)
            return it.key();
    return -1;
}

QAccessibleInterface* AccessibleTabBar::childAt(int x, int y) const
{
    // The point comes in screen coordinates. In a gap between tabs tabAt() gives -1, hence no
    // child.
    const int onglet = barre()->tabAt(barre()->mapFromGlobal(QPoint(x, y)));
    return onglet >= 0 ? child(onglet) : nullptr;
}

void AccessibleTabBar::installFactory()
{
    // The initialiser of a local static runs a single time, so later bars pass through without
    // effect.
    static const bool fait = [] {
        QAccessible::installFactory(fabrique);
        return true;
    }();
    Q_UNUSED(fait);
}

}  // namespace socleva
