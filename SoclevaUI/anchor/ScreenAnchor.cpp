/*
 * Works the frame out afresh at each call from where the view is now, and center() hands on its
 * empty answer.
 */
#include "SoclevaUI/anchor/ScreenAnchor.h"

namespace socleva {

std::optional<QRect> ScreenAnchor::screenFrame() const
{
    if (!vue_ || !vue_->isVisible())
        return std::nullopt;
    return QRect(vue_->mapToGlobal(QPoint(0, 0)), vue_->size());
}

std::optional<QPointF> ScreenAnchor::center() const
{
    const auto cadre = screenFrame();
    if (!cadre)
        return std::nullopt;
    return QRectF(*cadre).center();
}

}  // namespace socleva
