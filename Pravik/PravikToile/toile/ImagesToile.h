#pragma once

#include <QImage>
#include <QPointF>
#include <optional>
#include <vector>

class QMimeData;

namespace pravik {

class VueToile;

// Pictures brought onto a canvas by paste and by drag and drop: each one
// becomes an image object, its pixels kept in the drawing's image table.
// Files are decoded only at the drop, under the engine's size limits; a drag
// is judged by what it names, so hovering never reads a file.
class ImagesToile {
public:
    explicit ImagesToile(VueToile& vue);

    // Whether a drag names pictures (image files by their names, or picture
    // data); nothing is read.
    static bool offreImages(const QMimeData& donnees);
    // The pictures offered, decoded under the engine's limits: the image
    // files in order, else the first picture data that decodes, else the
    // image Qt holds; a copy of this program's, as it was. A file that
    // cannot be read is told in a notice and skipped.
    static std::vector<QImage> lireImages(const QMimeData& donnees);
    // Puts a picture on the clipboard as PNG data, which this program reads
    // back as well as any other does.
    static void copierImage(const QImage& image);
    // Adds the picture as an image object centred on `point` (the drawing's
    // centre when none), fitted within 80 % of the drawing, as one step
    // "Image"; it becomes the only chosen object.
    void insererImage(const QImage& image, std::optional<QPointF> point);

private:
    VueToile& vue_;
};

}  // namespace pravik
