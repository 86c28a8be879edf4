#pragma once

#include <QColor>
#include <QColorTransform>
#include <QImage>
#include <QRegion>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/calques/CalquePeinture.h"
#include "engine/affichage/Couche.h"
#include "Pravik/PravikToile/toile/GrilleSale.h"
#include "Pravik/PravikToile/toile/Niveau.h"

class QPainter;

namespace pravik {

// The canvas's display image: the surround, the sheet and the elements of
// the view's tree rendered under the view's placement and converted to the
// screen's colours (sRGB), the widget's size in device pixels. Its one rule:
// what it shows equals the view painted whole under the same placement,
// whatever was changed, rendered again in part, or kept since.
//
// Only the areas told as changed are rendered again. While one node of the
// elements is being worked (the layer the brush paints, an object dragged),
// the view rendered under it is kept as a level (`dessous`), and for a paint
// layer a second one, with its tiles, under its strokes (`sousTraits`): that
// node's repaints copy them rather than render all of that again. The levels
// for the brush can be made ahead, while the event loop is idle, so that the
// first stroke costs what the next ones do.
class CacheAffichage {
public:
    // Where a change of the tree lies: in the sheet or the elements (under
    // the node worked or not); in the painted layer's tiles (over the first
    // level); in its strokes or in the object dragged (over both).
    enum class Provenance { elements, tuilesPeintes, travail };
    // Hears of the changes in the nodes the cache observes itself (the node
    // worked), in the root's coordinates.
    using Signaler = std::function<void(const std::vector<moteur::Rectangle>& sales, Provenance provenance)>;

    // How the view is shown: the widget's size in points and its device
    // pixel ratio, drawing → widget coordinates, the colour around the sheet
    // (in the drawing's space).
    struct Placement {
        QSize taille;
        double dpr = 1;
        QTransform versEcran;
        QColor fond;
        bool operator==(const Placement&) const = default;
    };

    // The tree's root, its sheet and the parent of the element nodes, whose
    // children are the elements in order.
    CacheAffichage(std::shared_ptr<moteur::Couche> racine, std::shared_ptr<moteur::Couche> papier,
                   std::shared_ptr<moteur::Couche> contenu, Signaler signaler);
    ~CacheAffichage();
    CacheAffichage(const CacheAffichage&) = delete;
    CacheAffichage& operator=(const CacheAffichage&) = delete;

    // An area of the widget changed (points), from `provenance`.
    void salir(const QRect& zone, Provenance provenance);
    // Everything to render again, over a widget of this size in points.
    void toutSalir(QSize taille);
    // Whether nothing waits to be rendered.
    bool aJour() const { return sale_.vide(); }

    // Renders what changed under `placement`; a new placement renders
    // everything again.
    void rendre(const Placement& placement);
    // Copies `region` (widget points) of the display image into `painter`,
    // which paints on the widget.
    void montrer(QPainter& painter, const QRegion& region) const;
    const QImage& image() const { return image_; }
    // From the drawing's space (Display P3) to the screen's (sRGB), for
    // whatever is drawn straight over the display image.
    static const QColorTransform& versSrgb();

    // The brush paints `calque`: its nodes are observed apart from the
    // others, so that what lies under it and under its strokes is kept while
    // they alone change. None: the brush was put down, and what it kept goes.
    void peindreSur(const moteur::CalquePtr& calque);
    // An element's node is dragged: observed apart the same way, what lies
    // under it is kept while it alone moves. None: what was kept goes.
    void deplacer(const std::shared_ptr<moteur::Couche>& noeud);
    // Renders ahead the levels that the next stroke on `vise` will copy
    // (none: a stroke that adds a layer on top), when the display image has
    // been rendered under `placement`; the display image itself is left as
    // it is. A band of rows at a time, from the top down: true while bands
    // remain, to be asked for at the next turn of the event loop.
    bool preparer(const Placement& placement, const moteur::CalquePtr& vise);

private:
    // Makes the display image fit `placement`: made anew at another size,
    // everything rendered again under another transform or surround.
    void adapter(const Placement& placement);
    void rendreZone(const QRegion& zone, bool niveauxSeuls);
    void rendrePixels(const QRegion& pixels, bool niveauxSeuls);  // `pixels` within the display image
    // Keeps the levels under `noeud`, the node of `calque` when it is a paint layer.
    void garderSous(const std::shared_ptr<moteur::Couche>& noeud, const moteur::CalquePtr& calque);
    void observerAPart(const std::shared_ptr<moteur::Couche>& noeud, Provenance provenance);
    // The place of the node worked among the element nodes, when the view
    // can be composed as `dessous_` under that node and what lies above it.
    // Before a stroke that adds a layer on top, the place after them all.
    std::optional<std::size_t> placeNoeudGarde() const;
    // Whether the painted layer composes as its tiles, then its strokes over
    // them, with nothing of its own (no group opacity): the view is then
    // `sousTraits_` under the strokes and what lies above them.
    bool calquePeintEnDeux() const;

    std::shared_ptr<moteur::Couche> racine_, papier_, contenu_;
    Signaler signaler_;
    std::optional<Placement> placement_;  // the one the display image was rendered under
    QImage image_;   // sRGB, opaque: showing it is a plain copy
    GrilleSale sale_;  // widget areas of the image to render again
    // The node worked last, observed alone, and the levels rendered under
    // it; the paint layer it shows, when it is one.
    std::shared_ptr<moteur::Couche> noeudGarde_;
    moteur::CalquePtr calquePeint_;
    // The node's place when the levels were rendered: its own moves are told
    // to no one but the cache, and a level under another place is another.
    std::optional<std::size_t> placeNiveaux_;
    Niveau dessous_;
    Niveau sousTraits_;
    int rangeePreparee_ = 0;  // the top row (device pixels) of the band of levels made ahead next
    // No painted layer yet, the levels hold the whole view: what will lie
    // under a layer the next stroke adds on top.
    bool niveauxAuSommet_ = false;
    // The changes of an observed node in the root's coordinates, kept from
    // one report to the next: a stroke reports at every pointer event.
    std::vector<moteur::Rectangle> dansLaRacine_;
};

}  // namespace pravik
