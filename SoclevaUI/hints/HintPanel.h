#pragma once

#include "SoclevaUI/bureau/FenetreArrondie.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace socleva {

class Transition;

// The one floating panel of the process that shows hover hints: frameless,
// transparent (or, on a desktop that does not compose windows, opaque and
// shaped to the bubble), never focused, transparent to the pointer, hidden
// while the program is inactive. Each hint is shown for an owner (compared by identity);
// hiding names the owner and does nothing unless that owner shows the panel.
class HintPanel {
public:
    static HintPanel& shared();

    // Shows `contenu` (taken over) next to `pres`, a rectangle in global screen
    // coordinates, below it when `preferBelow`, else above; attaches the panel
    // to `fenetre` when given. Fades in over 0.12 s on the interface clock (at
    // once with reduce motion) unless it is already showing for the same owner.
    void show(QWidget* contenu, const QRect& pres, bool preferBelow, const void* owner, QWidget* fenetre);
    void hide(const void* owner);

    const void* owner() const { return proprietaire_; }
    bool isShown() const;
    // Whether the panel is translucent (the desktop composes windows) or
    // opaque and shaped to the bubble.
    bool translucent() const { return forme_.translucide(); }
    QWidget* window() const { return panneau_; }
    QWidget* content() const { return contenu_; }

    // Placement in screen coordinates with y upwards: 8 points from the anchor
    // on the preferred side, or on the other side when the preferred one leaves
    // less than 8 points to the visible frame; then kept 8 points inside it
    // (the right and top bounds win) and rounded, halves away from zero.
    static QRectF frame(QSizeF taille, QRectF pres, bool preferBelow, QRectF visible);

private:
    HintPanel();
    QRect visibleFrame(const QRect& pres, QWidget* fenetre) const;
    void faconner(QSize taille);

    QWidget* panneau_;
    QPointer<QWidget> contenu_;
    Transition* fondu_;  // the panel's opacity
    const void* proprietaire_ = nullptr;
    FenetreArrondie forme_;
};

}  // namespace socleva
