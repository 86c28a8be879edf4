#pragma once

#include <QWidget>

namespace socleva {

// The interface's dress for any text field: plain text without the platform's
// frame, 12 points of padding on the sides and 7 above and below, on a
// surface-coloured rounded rectangle (radius 16) with 1 point of the
// separator colour inside its edge. Once the keyboard brought the focus to
// the text, the focus ring follows that edge in place of the separator, clear
// of the text, as it marks the other controls.
class BrumelField : public QWidget {
    Q_OBJECT
public:
    // Takes `editeur` as its child and follows its keyboard focus.
    explicit BrumelField(QWidget* editeur, QWidget* parent = nullptr);

    QWidget* editor() const { return editeur_; }
    bool focused() const { return focus_; }

signals:
    void focusChanged(bool focused);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void appliquerCouleurs();
    QWidget* editeur_;
    bool focus_ = false;
};

}  // namespace socleva
