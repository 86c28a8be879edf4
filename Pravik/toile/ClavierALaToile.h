#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace pravik {

// In a window that holds a canvas, a click on a control leaves the keyboard
// where it is, so that the tool letters, Delete, Escape, the arrows and the
// space bar keep acting on the drawing: every control of the window that
// would take the focus on a click takes it from the Tab key only. Text
// fields and the canvas itself still take it on a click. Controls shown
// later (the settings cards that follow the tool) are included as they show.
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
    QPointer<QWidget> fenetre_;
};

}  // namespace pravik
