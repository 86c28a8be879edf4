#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

namespace socleva {

// Where a view lies on the screen, asked for on demand. Its identity is also
// the owner token of the shared hint panel. The anchor does not keep the view
// alive: when the view is destroyed it holds none again.
class ScreenAnchor {
public:
    ScreenAnchor() = default;
    ScreenAnchor(const ScreenAnchor&) = delete;
    ScreenAnchor& operator=(const ScreenAnchor&) = delete;

    QWidget* view() const { return vue_; }
    void setView(QWidget* vue) { vue_ = vue; }
    QWidget* window() const { return vue_ ? vue_->window() : nullptr; }

    // The view's rectangle in global screen coordinates (y downwards, as the
    // desktop counts), or none when there is no view or it is not shown.
    std::optional<QRect> screenFrame() const;
    std::optional<QPointF> center() const;

private:
    QPointer<QWidget> vue_;
};

}  // namespace socleva
