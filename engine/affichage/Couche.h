#pragma once

#include <QBrush>
#include <QColor>
#include <QColorTransform>
#include <QImage>
#include <QPainterPath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/affichage/Peintre.h"
#include "engine/affichage/Reductions.h"
#include "engine/socle/Rectangle.h"

namespace moteur {

// A node of the retained display tree that the canvas paints: frame in the
// parent's y-up coordinates, visibility, opacity (applied to the node and its
// children as a group), contents image, background, an optional shape and
// ordered children. Nothing ever animates: a change is
// reported at once as a dirty rectangle to the observers above it, or
// collected by the current `Lot` and reported when it ends.
class Couche : public std::enable_shared_from_this<Couche> {
public:
    using Observateur = std::function<void(const std::vector<Rectangle>& sales)>;

    // A path in the node's own coordinates, filled then stroked, drawn over
    // the contents and under the children (outlines, handles, marching ants).
    // The stroke may spill past the frame by half its width: it is not clipped.
    struct Forme {
        QPainterPath chemin;
        std::optional<QBrush> remplissage;  // non-zero winding
        std::optional<StyleTrait> trait;    // dash lengths and phase in node units
    };

    static std::shared_ptr<Couche> creer();

    Rectangle cadre() const { return cadre_; }
    void setCadre(const Rectangle& cadre);
    bool cachee() const { return cachee_; }
    void setCachee(bool cachee);
    double opacite() const { return opacite_; }
    void setOpacite(double opacite);
    const QImage& contenu() const { return vivant_ ? *vivant_ : contenu_; }
    void setContenu(const QImage& image);
    // Replaces the contents with an image that looks the same as what the
    // node showed outside `change` (node units): only that area's rows are
    // reported.
    void setContenu(const QImage& image, const Rectangle& change);
    // Contents read in place: the owner draws into the image without the copy
    // that a second reference to its pixels would force on every write, and
    // reports each change with `contenuChange`. Replaced by `setContenu`.
    void setContenuVivant(std::shared_ptr<const QImage> image);
    // The same, for an image that looks as what the node showed outside
    // `change` (node units): only that area's rows are reported.
    void setContenuVivant(std::shared_ptr<const QImage> image, const Rectangle& change);
    // Reports part of the contents as changed, in the node's own units, on
    // whole rows of the frame.
    void contenuChange(const Rectangle& zone);
    // The owner knows the contents to be all transparent as they are (a
    // raster fresh from a cleared buffer): whether the node shows anything is
    // then answered without reading its pixels, until they are written.
    void savoirTransparent();
    // Pixels of the contents image per unit of the frame: the image is always
    // drawn over the whole frame; the scale says how finely it was made. Set
    // to another scale, until new contents are set, those in place stand in
    // for them.
    double echelleContenu() const { return echelleContenu_; }
    void setEchelleContenu(double echelle) { echelleContenu_ = echelle; }
    const std::optional<Forme>& forme() const { return forme_; }
    void setForme(std::optional<Forme> forme);
    bool filtreProche() const { return filtreProche_; }
    void setFiltreProche(bool proche);  // nearest-neighbour magnification
    std::optional<QColor> fond() const { return fond_; }
    void setFond(std::optional<QColor> fond);

    const std::vector<std::shared_ptr<Couche>>& enfants() const { return enfants_; }
    Couche* parent() const { return parent_; }
    // Attaching or detaching a node that shows nothing reports nothing: it is
    // hidden or faded out, or has no background and no shape, its contents
    // are all transparent and none of its children shows anything (a new,
    // empty layer and its tiles).
    void ajouter(const std::shared_ptr<Couche>& enfant);
    void retirerDuParent();
    // Detaches the node reporting only `change` (node units, on whole rows of
    // the frame): for a node that shows nothing elsewhere, or whose look there
    // another node has taken over.
    void retirerDuParent(const Rectangle& change);

    // Hears of every change in this node's subtree (the node included), in
    // its own coordinates as they stand when it is told (a batch may move the
    // node's frame after a change was noted): the canvas that shows the tree sets it on the root,
    // and on the parts of the tree it keeps apart. Alone (`seul`), it is the
    // only one to hear of them: the observers above hear nothing of this
    // subtree (the canvas tells the layer being painted from those under it).
    void setObservateur(Observateur observateur, bool seul = false)
    {
        observateur_ = std::move(observateur);
        seul_ = seul && observateur_;
    }

    // Paints the tree into `painter`, whose transform maps this node's parent
    // coordinates (y-up) to the device. Nodes outside `expose` are skipped.
    // With a `conversion`, colours and images are converted as they are drawn,
    // for painting over pixels in another colour space (the screen's); each
    // node converts its contents image once per change of it and keeps it.
    // Without one, several threads may render the tree at once (into
    // different images) while nothing changes it.
    void rendre(QPainter& painter, const Rectangle& expose, const QColorTransform* conversion = nullptr) const;
    // The tree rendered into a transparent raster of the given size.
    QImage rendreEnImage(int largeur, int hauteur) const;
    // Whether the node and its subtree show nothing: hidden, fully faded, or
    // nothing but contents known transparent.
    bool invisible() const;
    // The work of making beforehand the halved copies of the subtree's
    // contents (hidden nodes' included) that drawing it at `echelle` device
    // pixels a unit takes, so that its first paint there does not make
    // them. It may run on any thread while the tree changes: contents
    // changed since are halved again when drawn.
    std::function<void()> preparationReductions(double echelle) const;

private:
    friend class Lot;
    Couche() = default;
    void invalider();  // reports the whole frame as dirty
    bool ecoutee() const;  // whether an observer hears of this node's changes
    bool contenuTransparent() const;
    Rectangle rangees(const Rectangle& zone) const;  // `zone`'s rows across the frame
    void quitterParent(const Rectangle& sale);
    Rectangle etendue() const;  // the frame's area plus any stroke spilling out
    Rectangle etendueForme() const;  // the shape's path and stroke; null without one
    bool touche(const Rectangle& expose) const;  // whether the frame meets `expose` (parent coordinates)
    void signaler(const Rectangle& local);
    void dessinerSoi(QPainter& painter, const QColorTransform* conversion) const;
    void dessinerForme(QPainter& painter, const QColorTransform* conversion) const;
    // Draws a shape that moved from `formeRastree_`, made again when it does
    // not fit; false for any other shape, or when the device transform does
    // more than scale and translate.
    bool dessinerFormeRastree(QPainter& painter, const QColorTransform& conversion) const;
    void dessinerContenu(QPainter& painter, const Rectangle& bornes, const QImage& contenu) const;
    // What to draw of `contenu` over `bornes` under the device transform `t`
    // at the device's pixel ratio: the contents, or a copy of them halved as
    // many times as the drawing reduces them by half, so that what is left
    // reduces them by less than half. Contents made at another scale than
    // the node's are drawn as they are (see echelleFaite_).
    QImage reductionPour(const QImage& contenu, const Rectangle& bornes, const QTransform& t, double ratio) const;
    const QImage& contenuConverti(const QColorTransform& conversion) const;
    void rendreContenuEtEnfants(QPainter& painter, const Rectangle& exposeLocal,
                                const QColorTransform* conversion) const;

    Rectangle cadre_;
    bool cachee_ = false;
    double opacite_ = 1;
    QImage contenu_;
    // The contents as last converted for drawing, and the cache key of the
    // contents image it was made from (it changes with every write).
    mutable QImage converti_;
    mutable qint64 cleConverti_ = 0;
    Reductions reductions_;
    // The shape rasterised at one device scale and sub-pixel position of its
    // first point, blitted again while it only moves by whole device pixels
    // (a selection dragged): stroking its dashes anew at every paint is
    // costly. Kept only when painting with a conversion (on the main thread).
    struct FormeRastree {
        QPainterPath relatif;  // the path less its first point
        QTransform echelle;    // device transform less its translation
        QPointF phase;         // the first point on the device, less its whole pixels
        const QColorTransform* conversion;
        std::optional<QBrush> remplissage;
        std::optional<StyleTrait> trait;
        QImage image;
        std::vector<QRect> morceaux;  // the parts of it that show something
        QPointF origine;  // the image's corner from the first point's whole pixel
    };
    mutable std::optional<FormeRastree> formeRastree_;
    // Whether the last new shape was the one before it moved: only such a
    // shape is rasterised, not one that changes at every step (a rubber band
    // pulled, an object resized), whose raster would serve once.
    bool formeDeplacee_ = false;
    std::shared_ptr<const QImage> vivant_;
    // The cache key of the contents image last known all transparent: every
    // write to an image changes its key, so the knowledge lapses with it.
    mutable qint64 cleTransparente_ = 0;
    double echelleContenu_ = 1;
    // The scale the contents were made at, when they were set. Another one
    // than the node's: they stand in, stretched, until their owner replaces
    // them (an object layer after a zoom, while its sharp picture is made).
    // Halved copies of them would be work thrown away with them, made while
    // the window waits (zoomed far out from a close view, every object's
    // picture made for the close view).
    double echelleFaite_ = 1;
    std::optional<Forme> forme_;
    bool filtreProche_ = false;
    std::optional<QColor> fond_;
    std::vector<std::shared_ptr<Couche>> enfants_;
    Couche* parent_ = nullptr;
    Observateur observateur_;
    bool seul_ = false;  // the observer hears of the subtree's changes alone
};

// A scoped batch of layer changes on this thread: dirty rectangles are
// collected and each observer is called once, when the outermost batch ends.
class Lot {
public:
    Lot();
    ~Lot();
    Lot(const Lot&) = delete;
    Lot& operator=(const Lot&) = delete;


private:
    friend class Couche;
    static bool actif();
    static void noter(const std::shared_ptr<Couche>& observee, const Rectangle& sale);
    // The observed node's own coordinates moved by (dx, dy): the areas noted
    // for its observer follow them.
    static void decalerNotes(const Couche& observee, double dx, double dy);
};

}  // namespace moteur
