#pragma once

#include "SoclevaUI/anchor/ScreenAnchor.h"

#include <QObject>

#include <optional>

namespace socleva {

// A hover hint on a view: when the pointer rests 0.35 s on it, a 240-wide
// HintBubble is shown in the shared panel next to the view (below it for the
// bottom edge, above for the top); leaving or hiding the view, or a menu
// opening over it, hides it at once, and only if this view's hint is the one
// shown. While a menu is open no hint shows, nor after it closed until the
// pointer moves.
class Hint : public QObject {
public:
    enum class Edge { top, bottom };

    // Attaches a hint to `vue` (owned by it).
    static Hint* attach(QWidget* vue, QString titre, QString detail, std::optional<QString> raccourci = std::nullopt,
                        Edge bord = Edge::top);

    bool hovering() const { return survol_; }
    ScreenAnchor& anchor() { return ancre_; }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    Hint(QWidget* vue, QString titre, QString detail, std::optional<QString> raccourci, Edge bord);
    ~Hint() override;
    // Shows the hint once the pointer has rested on the view.
    void attendreRepos();
    void montrer();

    QString titre_;
    QString detail_;
    std::optional<QString> raccourci_;
    Edge bord_;
    ScreenAnchor ancre_;
    bool survol_ = false;
    bool enRepos_ = false;  // a rest is being waited for
};

}  // namespace socleva
