#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>
#include <vector>

namespace pravik {

// The areas of a widget to paint again, kept as the cells of a fixed grid
// that they touch. Marking an area costs the cells it covers, however many
// areas came before it; a QRegion's union grows with every area it holds,
// and a brush stroke adds one at every pointer event. The areas come back
// grown to the cells' edges, which costs some pixels and no visible change.
class GrilleSale {
public:
    static constexpr int cote = 16;  // a cell's side, in widget points

    // A grid over a widget of this size, empty.
    void redimensionner(QSize taille);
    void ajouter(const QRect& zone);
    void toutAjouter();
    // Unmarks the cells that `zone` wholly covers; those it only meets stay.
    void retirer(const QRect& zone);
    void vider();
    bool vide() const { return bornes_.isEmpty(); }
    // The marked cells as a region of the widget: each row's runs of cells,
    // top to bottom, within the widget.
    QRegion region() const;

private:
    QSize taille_{0, 0};  // nothing marked before the first size
    int colonnes_ = 0, rangees_ = 0;
    std::vector<unsigned char> cellules_;  // row-major, 1 when marked
    QRect bornes_;  // the marked cells' bounds, in cells
};

}  // namespace pravik
