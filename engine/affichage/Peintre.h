#pragma once

#include <QColor>
#include <QColorTransform>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <optional>
#include <vector>

#include "engine/socle/Rectangle.h"

namespace moteur {

// Blend modes the engine uses, named after what they do.
enum class ModeFusion { normal, copie, effacer, destinationHors, produit };

// How a path is stroked. Defaults are those of a fresh bitmap context: butt
// caps, miter joins with limit 10, no dashes. Dash lengths are in pixels.
struct StyleTrait {
    QColor couleur = Qt::black;
    double largeur = 1;
    Qt::PenCapStyle bouts = Qt::FlatCap;
    Qt::PenJoinStyle jonctions = Qt::MiterJoin;
    double limiteOnglet = 10;
    std::vector<double> tirets;
    double phaseTirets = 0;

    bool operator==(const StyleTrait&) const = default;
};

// The one painter of the engine. It draws into a raster in y-up drawing
// coordinates (pixel (x, y) is memory row H-1-y), with antialiasing on,
// non-zero winding fills and smooth image scaling, and draws images upright
// despite the flip. Every raster drawing in the engine goes through it.
class Peintre {
public:
    explicit Peintre(QImage& cible);
    // Draws on an existing QPainter whose transform already maps y-up
    // coordinates to the device (used when rendering layer trees).
    explicit Peintre(QPainter& existant);
    ~Peintre();
    Peintre(const Peintre&) = delete;
    Peintre& operator=(const Peintre&) = delete;

    void sauver();
    void restaurer();
    void translater(double dx, double dy);
    // Drawing coordinates moved by (dx, dy) from where they were when the
    // painter was made, whatever moves came since: for a target painted in
    // many places, cheaper than saving and restoring its state around each.
    void placer(double dx, double dy);
    void mettreAEchelle(double sx, double sy);
    void fusion(ModeFusion mode);
    void alpha(double valeur);  // global alpha applied to everything drawn
    void lissage(bool actif);   // antialiasing of edges
    void interpolation(bool lisse);

    void remplirRect(const Rectangle& r, const QColor& couleur);
    void remplirEllipse(const Rectangle& r, const QColor& couleur);
    void remplir(const QPainterPath& chemin, const QColor& couleur);
    void tracer(const QPainterPath& chemin, const StyleTrait& style);
    void effacerRect(const Rectangle& r);  // makes the pixels transparent, whatever the blend mode
    void dessinerImage(const QImage& image, const Rectangle& r);
    // Draws the pixels `pixels` (rows counted in memory, top first) of an
    // image the target's size onto the same pixels of the target, whatever
    // the painter's transform.
    void dessinerPixels(const QImage& image, const QRect& pixels);
    // Fills `chemin` with `image` laid over `r`. Unlike a clip followed by
    // `dessinerImage`, the edge is antialiased on any target: the painter
    // drops the soft edge of a clip whose curves lie outside the target.
    void remplirImage(const QPainterPath& chemin, const QImage& image, const Rectangle& r);

    QPainter& qt() { return *painter_; }

    // From now on, colours given are painted through `transformation`: for
    // targets that read colour numbers in another space than the given
    // colours' (a PDF page reads them as sRGB). Colours beyond the target
    // space are clipped to it.
    void convertirCouleurs(const QColorTransform& transformation);
    // A colour given to this painter as it will be painted.
    QColor enSortie(const QColor& couleur) const;

    static QPainter::CompositionMode composition(ModeFusion mode);

private:
    QPainter propre_;
    QPainter* painter_;
    std::optional<QColorTransform> versSortie_;
    QTransform depart_;
    // The last pen stroked with and the style it was made for: successive
    // strokes that differ only in width (a brush's segments) keep it, and
    // with it the brush the raster engine has already set up.
    std::optional<QPen> stylo_;
    StyleTrait styleDuStylo_;
};

}  // namespace moteur
