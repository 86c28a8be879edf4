#pragma once

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <atomic>

#include "engine/detourage/Segmenteur.h"
#include "engine/selection/Masque.h"

namespace pravik {

// A segmentation with a known answer: a disc in the middle of the picture,
// half its height across, or nothing at all. When held, each answer waits
// until the test releases it, so that the test decides what happens while the
// lifting runs.
class SegmenteurFactice : public moteur::Segmenteur {
public:
    explicit SegmenteurFactice(bool trouve = true, bool retenu = false) : trouve_(trouve), retenu_(retenu) {}

    std::optional<QImage> premierPlan(const QImage& image) override
    {
        ++appels;
        if (retenu_)
            libere_.acquire();
        if (!trouve_)
            return std::nullopt;
        QImage gris = moteur::toileGrise(image.width(), image.height());
        QPainter p(&gris);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const double r = image.height() / 4.0;
        p.drawEllipse(QPointF(image.width() / 2.0, image.height() / 2.0), r, r);
        return gris;
    }
    void liberer() { libere_.release(); }

    std::atomic<int> appels = 0;

private:
    const bool trouve_;
    const bool retenu_;
    QSemaphore libere_;
};

}  // namespace pravik
