#pragma once

#include <QImage>
#include <QUuid>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "calques/Retouche.h"
#include "calques/Tuile.h"
#include "couleurs/Teinte.h"
#include "plateforme/Couche.h"
#include "plateforme/Peintre.h"
#include "plateforme/Rectangle.h"

namespace moteur {

// A raster layer of the drawing's size, cut into 256-pixel tiles so that
// painting, undo and display touch only the tiles that change. Tiles run
// row-major from the bottom row (y = 0) up.
class CalquePeinture : public std::enable_shared_from_this<CalquePeinture> {
public:
    static constexpr int cote = 256;

    // Builds the grid; a given image (any format, space or size) is scaled to
    // the layer's size and drawn into the tiles.
    static std::shared_ptr<CalquePeinture> creer(const QUuid& id, std::int64_t largeur, std::int64_t hauteur,
                                                 const std::optional<QImage>& image = std::nullopt);

    const QUuid& id() const { return id_; }
    std::int64_t largeur() const { return largeur_; }
    std::int64_t hauteur() const { return hauteur_; }

    const QString& nom() const { return nom_; }
    void setNom(const QString& nom) { nom_ = nom; }
    double opacite() const { return opacite_; }
    void setOpacite(double opacite);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    const std::vector<Tuile>& tuiles() const { return tuiles_; }

    // The display tree: a root holding one node per tile under the stroke
    // buffers' nodes. Built on first call, the same object afterwards.
    const std::shared_ptr<Couche>& calque();

    // Draws `image` (the layer's size) with `mode` into the tiles that `zone`
    // touches and returns their former images.
    RetouchePtr poser(const QImage& image, const Rectangle& zone, ModeFusion mode);
    // Puts a record's images back and returns the images they replaced.
    RetouchePtr restaurer(const Retouche& retouche);
    // The raw pixels (no opacity, no visibility), at least 1 by 1.
    QImage image();
    // The un-premultiplied Display P3 colour of a pixel; absent outside.
    std::optional<Teinte> couleur(QPointF point);

    // Tile indices of a rectangle in layer pixels, row-major, ascending; edges
    // lying on a tile boundary pull in the tiles beyond it.
    std::vector<int> indicesTuiles(const Rectangle& dans) const;

private:
    CalquePeinture(const QUuid& id, std::int64_t largeur, std::int64_t hauteur);
    int rangees() const { return int((hauteur_ + cote - 1) / cote); }
    void afficher(Tuile& tuile);  // pushes the tile's pixels to its display node

    QUuid id_;
    std::int64_t largeur_;
    std::int64_t hauteur_;
    std::vector<Tuile> tuiles_;
    int colonnes_;
    QString nom_;
    double opacite_ = 1;
    bool visible_ = true;
    std::shared_ptr<Couche> calque_;
    std::shared_ptr<Couche> calqueImage_;
    std::shared_ptr<Couche> calqueTraits_;
};

using CalquePtr = std::shared_ptr<CalquePeinture>;

}  // namespace moteur
