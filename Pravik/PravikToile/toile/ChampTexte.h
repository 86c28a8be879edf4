#pragma once

#include <QPlainTextEdit>

namespace pravik {

// The field in which a text object is typed on the canvas. Return commits it
// (the `valide` signal); Shift+Return or Alt+Return starts a new line. The
// lines never wrap. Undo and redo are left to the document's history, which
// commits the field first, and Escape is swallowed so that it does not reach
// the canvas beneath while typing.
class ChampTexte : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ChampTexte(QWidget* parent = nullptr);

    // The space between the frame and the text, in drawing pixels: the text's
    // top-left corner sits this far inside the frame.
    static constexpr double retraitX = 4;
    static constexpr double retraitY = 2;
    // Sets the insets for the current magnification (screen pixels per drawing pixel).
    void setGrossissement(double grossissement);

signals:
    void valide();

protected:
    bool event(QEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
};

}  // namespace pravik
