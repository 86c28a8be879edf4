#pragma once

#include <QString>
#include <memory>
#include <mutex>

#include "engine/detourage/Segmenteur.h"

namespace moteur {

class AnalyseReseau;

// Segmentation by a small salient-object network (U²-Net small, Qin et al.,
// 2020), run with OpenCV's dnn module. The picture is first reduced, by
// averaging, to a copy of about a quarter megapixel, so that the same scene
// given at any size is analysed alike. The copy is reduced to the network's
// 320 by 320 input; its answer, at the copy's size, is sharpened by a contrast
// curve, which keeps see-through background from leaking into the subject,
// brought onto the copy's edges (see affinerBords) and scaled back
// bilinearly, which gives the mask its soft edges. Transparent pixels are
// never subject.
//
// The work with OpenCV is done by a module read on first use (see
// AnalyseReseau), the network read from `cheminModele` then too; a missing
// module or an unreadable model is logged once and then every answer is
// nothing. Calls may come from several threads: the network runs one
// inference at a time.
class SegmenteurReseau : public Segmenteur {
public:
    // The model compiled into the engine.
    static QString modeleEmbarque();

    explicit SegmenteurReseau(QString cheminModele = modeleEmbarque());
    ~SegmenteurReseau() override;

    std::optional<QImage> premierPlan(const QImage& image) override;

    // Reads the module and the network and runs it once, so that the first
    // picture lifted pays neither (nor the network's first allocations).
    // Blocks for a few hundred milliseconds: call it on a worker.
    void preparer();

private:
    // The analysis once its module is read, or nothing when it cannot be.
    AnalyseReseau* analyse();

    const QString cheminModele_;
    std::once_flag lu_;
    std::unique_ptr<AnalyseReseau> analyse_;
};

}  // namespace moteur
