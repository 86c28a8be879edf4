#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace pravik {

// In a window that holds a canvas, the keyboard stays with the canvas while
// the pointer is used, so that the tool letters, Delete, Escape, the arrows
// and the space bar keep acting on the drawing: every control of the window
// that would take the focus on a click takes it from the Tab key only, and a
// press anywhere in the window takes the keyboard back to the canvas from a
// control the Tab key had left it on. Text fields and the canvas itself still
// take it on a click, and a text field being typed in keeps it. Controls
// shown later (the settings cards that follow the tool) are included as they
// show. The canvas shows it holds the keyboard by the shared focus ring.
class ClavierALaToile : public QObject {
    Q_OBJECT
public:
    // Belongs to `fenetre`.
    explicit ClavierALaToile(QWidget* fenetre);
    ~ClavierALaToile() override;

    // Whether a click on `widget` may take the focus: it takes typed text, or
    // it is the canvas.
    static bool prendLeClic(const QWidget* widget);
    // Takes the click away from `widget`'s focus unless it may keep it.
    static void ajuster(QWidget* widget);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // After a press on `presse`: the keyboard goes back to the canvas unless
    // `presse` takes it itself or a text field holds it.
    void rendreALaToile(const QWidget* presse);

    QPointer<QWidget> fenetre_;
};

}  // namespace pravik
