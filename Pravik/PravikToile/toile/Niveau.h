#pragma once

#include <QImage>
#include <QRegion>

#include "Pravik/PravikToile/toile/GrilleSale.h"

namespace pravik {

// One level of the canvas's display image kept while painting: the view as
// rendered up to some node of the tree, in the drawing's colours, the
// display image's size in device pixels; and its areas to render again.
class Niveau {
public:
    // Makes the level the size and format of `modele`, all to render again
    // if it was not, with pixels of its own that may be written; the device
    // pixels to render again.
    QRegion preparer(const QImage& modele);
    // Areas to render again, in device pixels.
    void ajouter(const QRect& zone) { sale_.ajouter(zone); }
    void toutAjouter() { sale_.toutAjouter(); }
    // Areas rendered: their whole cells are no longer to render again.
    void rendu(const QRegion& zone);
    // Forgets the pixels (the display image was made anew).
    void oublier() { image_ = QImage(); }
    // Becomes a copy of `autre`: its pixels and its areas to render again.
    // The pixels are shared until either level is prepared for rendering:
    // a copy made ahead for a stroke that may never come costs nothing.
    void copier(const Niveau& autre)
    {
        image_ = autre.image_;
        sale_ = autre.sale_;
    }

    QImage& image() { return image_; }

private:
    QImage image_;
    GrilleSale sale_;
};

}  // namespace pravik
