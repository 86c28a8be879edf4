#pragma once

#include <QImage>
#include <optional>

namespace moteur {

// Foreground segmentation: finds the subjects of a picture. Subject lifting
// decides what picture is analysed and how the answer becomes a selection;
// the segmentation itself sits behind this interface so that those rules can
// be exercised with a scripted stand-in.
class Segmenteur {
public:
    virtual ~Segmenteur() = default;
    // A grey image of the picture's size saying how much each pixel belongs to
    // the subjects, from 0 (background) to 255 (subject), soft at the edges;
    // nothing when the analysis fails or finds no subject.
    virtual std::optional<QImage> premierPlan(const QImage& image) = 0;
};

}  // namespace moteur
