#pragma once

#include "SoclevaUI/theme/Motion.h"

#include <QWidget>

namespace socleva {

// The interface's dress for any text field: plain text without the platform's
// frame, 12 points of padding on the sides and 7 above and below, on a
// surface-coloured rounded rectangle (radius 16) with a border inside its
// edge: 1.5 points of accent while the field has keyboard focus, 1 point of
// the separator colour otherwise, changing over a 0.12 s ease-out.
class BrumelField : public QWidget {
    Q_OBJECT
public:
    // Takes `editeur` as its child and follows its keyboard focus.
    explicit BrumelField(QWidget* editeur, QWidget* parent = nullptr);

    QWidget* editor() const { return editeur_; }
    bool focused() const { return focus_; }
    // 0 unfocused → 1 focused, as the border shows it now.
    double focusAmount() const;

signals:
    void focusChanged(bool focused);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void appliquerCouleurs();
    QWidget* editeur_;
    bool focus_ = false;
    Transition bordure_{0.0};
};

}  // namespace socleva
