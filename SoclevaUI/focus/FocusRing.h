#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

namespace socleva {

// The ring that marks the control holding the keyboard, once the keyboard
// moved the focus there (Tab, Shift+Tab): 2 points of the focus ring colour
// along the inside of the control's edge, a capsule for a small control and
// a rounded rectangle for a larger one. A click never shows it, and a press
// in the window hides it until the keyboard moves the focus again.
//
// One ring serves the whole process: installed once, it follows the focus
// from window to window, drawn over the control in its parent so that
// every kind of control gets it without drawing it itself. A control that
// marks the focus its own way (a tab bar, a group moved through with the
// arrows) is left alone: see setOwnRing.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    static void install();
    // `widget` draws its own ring: the shared one stays off it.
    static void setOwnRing(QWidget* widget);
    static bool hasOwnRing(const QWidget* widget);
    // `widget` shows with corners rounded to `rayon` (an ancestor clips it
    // so): the shared ring follows them rather than its usual shape.
    static void setCornerRadius(QWidget* widget, double rayon);

    // Whether `widget` shows a focus ring now: it holds the focus and the
    // keyboard put it there.
    static bool visibleOn(const QWidget* widget);
    // Draws the ring inside `cadre`, its usual shape or, given `rayon`, a
    // rectangle with corners of that radius.
    static void paint(QPainter& p, const QRectF& cadre, std::optional<double> rayon = std::nullopt);

    QWidget* target() const { return cible_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void paintEvent(QPaintEvent*) override;

private:
    FocusRing();
    // Whether the shared ring goes on `cible`.
    static bool marquable(const QWidget* cible);
    void suivre(QWidget* cible);
    void placer();

    QPointer<QWidget> cible_;
};

}  // namespace socleva
