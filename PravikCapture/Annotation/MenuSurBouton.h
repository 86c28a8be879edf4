#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace capture {

// The pop-up menus of the annotation panels (stamp symbol, and any other
// list of choices a button opens), shown at the pointer wherever the button
// was clicked.
class MenuSurBouton {
public:
    // One entry: its title (already in French), a check mark, whether it can
    // be chosen, an optional round swatch before the title, what choosing it does.
    struct Choix {
        QString titre;
        bool coche = false;
        bool actif = true;
        std::optional<QColor> couleur;
        std::function<void()> action;
    };
    // An empty entry is a separator line.
    using Liste = std::vector<std::optional<Choix>>;

    static MenuSurBouton& partage();

    // The menu of `liste`, not shown.
    static std::unique_ptr<QMenu> menu(const Liste& liste);
    // Shows the menu at the pointer; returns once it has closed (and the
    // chosen entry's action has run).
    void montrer(const Liste& liste);
};

}  // namespace capture
