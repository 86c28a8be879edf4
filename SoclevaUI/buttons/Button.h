#pragma once

#include "SoclevaUI/buttons/ButtonStyle.h"

#include <QAbstractButton>

namespace socleva {

// A button drawn by a ButtonStyle: hover tracking (for styles that show it),
// a scale while pressed (none with reduce motion) animated with the snappy
// spring or a 0.15 s ease-out, the style's opacity when disabled, and the
// style's shape as the clickable area. Checkable buttons also grow while on.
class Button : public QAbstractButton {
    Q_OBJECT
public:
    Button(StyleRef style, ButtonLabel label, QWidget* parent = nullptr);
    ~Button() override;

    void setStyle(StyleRef style);
    const ButtonStyle& buttonStyle() const { return *style_; }
    void setLabel(ButtonLabel label);
    const ButtonLabel& label() const { return label_; }
    void setDestructive(bool destructif);

    bool isHovered() const { return survole_; }
    double currentScale() const;

    // Draws a button of `style` in `cadre` as this widget does: the disabled
    // opacity, the scale about the centre, then the style.
    static void paintButton(QPainter& p, const ButtonStyle& style, const QRectF& cadre, const ButtonLabel& label,
                            const ButtonState& etat, double echelle);

    // Draws this button in its state of the moment.
    void paintButton(QPainter& p) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void suivreSurvol(bool dedans);
    void animerPression();
    void animerBascule();
    void appliquerEffet();
    ButtonState etat() const;

    StyleRef style_;
    ButtonLabel label_;
    bool destructif_ = false;
    bool survole_ = false;
    Transition echellePression_{1.0};
    Transition echelleBascule_{1.0};
    Transition survol_{0.0};
};

}  // namespace socleva
