/*
 * Rounds outward when marking and inward when unmarking, so a cell partly in need of painting is
 * never lost. One byte per cell holds the marks, and a bounding rectangle in cell units limits
 * what clearing and reading have to walk. The size must be set first, since every area is clipped
 * to it, and setting it again drops all marks.
 */
#include "Pravik/PravikToile/toile/GrilleSale.h"

#include <algorithm>

namespace pravik {

void GrilleSale::redimensionner(QSize taille)
{
    taille_ = taille;
    // Rounds up so that a partial last cell counts: a width of 100 gives 115 / 16 = 7 columns, the
    // last 4 points wide.
    colonnes_ = (std::max(taille.width(), 0) + cote - 1) / cote;
    rangees_ = (std::max(taille.height(), 0) + cote - 1) / cote;
    cellules_.assign(std::size_t(colonnes_) * std::size_t(rangees_), 0);
    bornes_ = QRect();
}

void GrilleSale::ajouter(const QRect& zone)
{
    const QRect dedans = zone & QRect(QPoint(0, 0), taille_);
    if (dedans.isEmpty())
        return;
    // Both corners are inclusive: x from 10 to 41 marks columns 0 to 2.
    const QRect cellules(QPoint(dedans.left() / cote, dedans.top() / cote),
                         QPoint(dedans.right() / cote, dedans.bottom() / cote));
    for (int r = cellules.top(); r <= cellules.bottom(); ++r) {
        auto* ligne = cellules_.data() + std::size_t(r) * std::size_t(colonnes_);
        std::fill(ligne + cellules.left(), ligne + cellules.right() + 1, 1);
    }
    bornes_ |= cellules;
}

void GrilleSale::toutAjouter() { ajouter(QRect(QPoint(0, 0), taille_)); }

void GrilleSale::retirer(const QRect& zone)
{
    // The first and last whole cells; the bounds stay as they are, a little wide.
    const QRect dedans = zone & QRect(QPoint(0, 0), taille_);
    const int gauche = (dedans.left() + cote - 1) / cote, haut = (dedans.top() + cote - 1) / cote;
    // The same x from 10 to 41 clears column 1 alone. At the widget's edge a cut-off last cell
    // counts as wholly covered, or it could never be unmarked.
    const int droite = dedans.right() == taille_.width() - 1 ? colonnes_ - 1 : (dedans.right() + 1) / cote - 1;
    const int bas = dedans.bottom() == taille_.height() - 1 ? rangees_ - 1 : (dedans.bottom() + 1) / cote - 1;
    if (dedans.isEmpty() || gauche > droite || haut > bas)
        return;
    for (int r = haut; r <= bas; ++r) {
        auto* ligne = cellules_.data() + std::size_t(r) * std::size_t(colonnes_);
        std::fill(ligne + gauche, ligne + droite + 1, 0);
    }
}

void GrilleSale::vider()
{
    // Enough because the bounds hold every marked cell; empty bounds run no iteration.
    for (int r = bornes_.top(); r <= bornes_.bottom(); ++r) {
        auto* ligne = cellules_.data() + std::size_t(r) * std::size_t(colonnes_);
        std::fill(ligne + bornes_.left(), ligne + bornes_.right() + 1, 0);
    }
    bornes_ = QRect();
}

QRegion GrilleSale::region() const
{
    // Runs of one row share its top and height, never touch, and come in
    // order: the sorted, disjoint rectangles a region is made of.
    std::vector<QRect> rectangles;
    const QRect widget(QPoint(0, 0), taille_);
    for (int r = bornes_.top(); r <= bornes_.bottom(); ++r) {
        const auto* ligne = cellules_.data() + std::size_t(r) * std::size_t(colonnes_);
        for (int c = bornes_.left(); c <= bornes_.right(); ++c) {
            if (!ligne[c])
                continue;
            const int debut = c;
            while (c + 1 <= bornes_.right() && ligne[c + 1])
                ++c;
            // The clip trims the last column and row, which may overhang the widget.
            rectangles.push_back(QRect(debut * cote, r * cote, (c + 1 - debut) * cote, cote) & widget);
        }
    }
    QRegion region;
    region.setRects(rectangles.data(), int(rectangles.size()));
    return region;
}

}  // namespace pravik
