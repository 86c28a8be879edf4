#pragma once

#include <QImage>
#include <mutex>
#include <vector>

namespace moteur {

// An image halved once, twice… (each pixel the average of 2 by 2), the
// copies made when first asked and kept while the image stays the same: a
// view far out is drawn from the nearest of them instead of reading the
// whole image again at every paint, and averaged, it shows no aliasing.
// Several threads may ask at once (the canvas paints bands of rows in
// parallel, and a tile may straddle two).
class Reductions {
public:
    // `image` halved `niveau` times (at least once); `image` itself when it
    // cannot be (a format whose samples cannot be averaged as bytes).
    QImage niveau(const QImage& image, int niveau) const;

private:
    mutable std::mutex verrou_;
    // The cache key of the image the copies were made from: every write to
    // an image changes it.
    mutable qint64 cle_ = 0;
    mutable std::vector<QImage> niveaux_;  // niveaux_[i]: halved i + 1 times
};

}  // namespace moteur
