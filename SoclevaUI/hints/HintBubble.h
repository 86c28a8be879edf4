#pragma once

#include <QWidget>

#include <optional>

namespace socleva {

// The bubble of a hover hint: a title (Inter 13) with an optional shortcut in
// an accent-wash capsule, and a detail (Inter 11, muted) wrapped to the width;
// on the surface colour in a radius-16 rounded rectangle with a 1-point accent
// border inside. Exactly `width` wide; as tall as its texts need.
class HintBubble : public QWidget {
public:
    HintBubble(QString title, QString detail, std::optional<QString> shortcut = std::nullopt, double width = 240,
               QWidget* parent = nullptr);

    static constexpr double cornerRadius = 16;

    QSize sizeHint() const override;
    // The title as drawn: cut with an ellipsis when it and the shortcut do not
    // fit the line, so that the shortcut's capsule always shows whole.
    QString shownTitle() const;
    // The shortcut's capsule; empty without a shortcut.
    QRectF shortcutRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRectF cadreDetail() const;
    QRectF ligneTitre() const;
    QString titre_;
    QString detail_;
    std::optional<QString> raccourci_;
    double largeur_;
};

}  // namespace socleva
