#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <mutex>

namespace moteur {

// A node's contents reduced for drawing far smaller than they were made:
// each pixel the rounded mean of a block of 2ⁿ by 2ⁿ of theirs (premultiplied,
// the edges repeated past the last row and column), so that at most halving
// is left to the painter. QPainter, reducing more than twice, samples only
// some source pixels and weighs a pixel by where its painted run began, which
// makes a repaint of part of a view differ from the view painted whole.
// Kept until the contents change; for contents changed in place, only the
// blocks they changed are made again. Several threads may ask at once.
class ContenuReduit {
public:
    // `contenu` reduced for drawing at `taille` device pixels; `contenu`
    // itself when it needs no reduction. `enPlace`: the contents are written
    // in place and each change is told by `changer`; otherwise other contents
    // come with another cache key.
    QImage pour(const QImage& contenu, QSizeF taille, bool enPlace);
    // Part of the contents changed, in their pixels.
    void changer(const QRect& zone);

private:
    std::mutex verrou_;
    QImage image_;
    int niveaux_ = 0;
    qint64 cle_ = 0;                  // contents not written in place: their cache key
    const uchar* enPlace_ = nullptr;  // contents written in place: their pixels
    QRect aRefaire_;                  // in the contents' pixels
};

// The pixels of `cible` within `zone` made from `source`: each the rounded
// mean of the block of 2^niveaux by 2^niveaux source pixels it stands for.
// Both images 32 bits a pixel, premultiplied or opaque.
void reduireParBlocs(const QImage& source, int niveaux, QImage& cible, const QRect& zone);

}  // namespace moteur
