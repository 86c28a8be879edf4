#pragma once

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/fichiers/CodecImage.h"
#include "engine/fichiers/ResultatFichier.h"
#include "engine/modele/Element.h"
#include "engine/modele/EtatPravik.h"
#include "engine/modele/Fond.h"
#include "engine/modele/Rotation.h"
#include "engine/paquet/Enveloppe.h"
#include "engine/paquet/Instantane.h"
#include "engine/socle/Rectangle.h"
#include "engine/rendu/Ressources.h"

namespace moteur {

struct Masque;
class Segmenteur;

// A drawing: its size in pixels, background, stack of elements (first is the
// bottom), the bitmaps that image objects show, and the scale factor of a
// capture (1 otherwise), which scales the blur and pixel size of effect boxes.
// A reference object: its owner holds it; undo keeps copies of `elements`.
class Pravik {
public:
    Pravik(std::int64_t largeur, std::int64_t hauteur, Fond fond, double echelle);
    // A drawing of one paint layer holding `image` (an opened photo, a paste, a
    // capture); its background is transparent when the image has transparency.
    Pravik(const QImage& image, double echelle);
    Pravik(const Pravik&) = delete;
    Pravik& operator=(const Pravik&) = delete;

    std::int64_t largeur() const { return largeur_; }
    std::int64_t hauteur() const { return hauteur_; }
    QSizeF taille() const { return QSizeF(double(largeur_), double(hauteur_)); }

    std::vector<Objet> objets() const;       // bottom first
    std::vector<CalquePtr> calques() const;  // bottom first
    std::optional<std::size_t> index(const QUuid& id) const;
    std::optional<Objet> objet(const QUuid& id) const;  // none for a paint layer's id

    // Where a new object goes: ordinary objects on top of everything; an effect
    // box directly above the topmost paint layer, image object or earlier
    // effect box, under the annotations that lie above it.
    std::size_t indexPourAjouter(const Objet& nouveau) const;
    // Puts an edited object back in place of the element with its identifier.
    void remplacer(const Objet& objet);

    struct CalqueAPeindre {
        CalquePtr calque;
        bool cree;  // made just now and put on top of the stack
    };
    // The top element when it is a paint layer; otherwise a new layer on top.
    CalqueAPeindre calquePourPeindre();

    // Flattening. Pending brush strokes of visible layers merge first (off
    // the main thread without touching the display trees).
    // Everything seen on the sheet: background, visible layers, all objects.
    QImage aplatir() const;
    // The same at a smaller `taille` (a preview), no larger than the drawing
    // on either side: each visible layer is reduced straight from its tiles
    // (each pixel the average of those it covers, as a smooth downscale
    // does) and the objects are drawn at that scale, blur and pixelate boxes
    // from the reduced base by amounts scaled the same. It looks like
    // aplatir() scaled down, without flattening the drawing at its full
    // size first. At the drawing's own size, aplatir().
    QImage aplatir(QSize taille) const;
    // The raster base under the annotations: background, visible layers and
    // image objects.
    QImage imageSousMasques() const;
    // What the object renderer needs for this drawing; the blurred and
    // pixelated sources are made (from `dessous` when given) only when some
    // blur or pixelate box asks for them.
    Ressources ressources(const std::optional<QImage>& dessous = std::nullopt) const;
    // The source of one blur or pixelate box alone, made only from what lies
    // under it and placed by `zoneEffets`: the same pixels inside the box as
    // `ressources()`. Nothing for other kinds of object.
    Ressources ressourcesDe(const Objet& boite) const;
    // The same in two steps: a copy of the drawing is taken now (no pixel
    // copied, see copieFigee()); the function returned reads what lies under
    // the box from that copy and makes the source, on any thread and
    // whatever happens to the drawing meanwhile.
    std::function<Ressources()> preparerRessourcesDe(const Objet& boite) const;
    // The opaque colour seen at a point; absent outside or where nothing is.
    std::optional<Teinte> couleurVisible(QPointF point) const;

    // The drawing as a one-page PDF of W × H points: objects stay vector
    // paths and text, layers go in as lossless images. Whatever lies under a
    // blur, pixelate or redaction box goes in only as the box shows it.
    ResultatFichier<QByteArray> pdf() const;

    // Saving and opening packages. The snapshot is the only step that reads
    // the live drawing; making the folder reads only the snapshot.
    Instantane instantane() const;
    // The drawing as it is now, for reading on another thread: its paint
    // layers share their tiles with the live ones, and whichever side writes
    // to a tile first copies it, so the copy keeps these pixels. Taking it
    // merges pending strokes and copies no pixel.
    std::shared_ptr<const Pravik> copieFigee() const;
    static ResultatFichier<Enveloppe> paquet(const Instantane& instantane);
    // `limites` bound the drawing's size, every picture in it and the whole
    // work of opening it; `nom`, the package's file name, names it in errors.
    static ResultatFichier<std::unique_ptr<Pravik>> lire(const Enveloppe& paquet, const LimitesDecodage& limites = {},
                                                         const QString& nom = {});

    // Selections. The selected pixels of the visible layers and placed images
    // (no background, annotations or effect boxes), weighted by coverage and
    // cut to the zone; nothing when the zone lies off the drawing.
    std::optional<QImage> image(const Masque& dans) const;
    // Clears the selected pixels from every paint layer, hidden ones included,
    // in proportion to coverage: one undo record per layer, bottom first.
    std::vector<std::pair<CalquePtr, RetouchePtr>> effacer(const Masque& masque);
    // The subjects of the raster base as a selection (annotations, effect
    // boxes and hidden layers take no part); nothing when none is found.
    std::optional<Masque> detourer() const;
    std::optional<Masque> detourer(Segmenteur& segmenteur) const;

    // Snapshots for undoing whole-drawing operations.
    EtatPravik etat() const;
    void restaurer(const EtatPravik& etat);

    // Whole-drawing transforms. Each puts new paint layers (same identifiers,
    // names, opacities, visibilities) and new bitmaps in place of the old ones
    // and never changes those, so a snapshot taken before undoes it. Requests
    // that make no sense (a crop outside, a size below 1) change nothing.
    void recadrer(const Rectangle& zone);
    void changerTaille(std::int64_t largeur, std::int64_t hauteur);
    void changerFeuille(std::int64_t largeur, std::int64_t hauteur, QPointF ancrage);
    void pivoter(Rotation rotation);
    void retourner(bool horizontal);
    static QImage tourner(const QImage& image, Rotation rotation);
    static QImage miroir(const QImage& image, bool horizontal);

    // Colour adjustments of every paint layer and every object bitmap;
    // geometry, vector objects and background stay.
    void regler(double lumiere, double contraste, double couleurs);
    // The automatic enhancement chosen from the raster base; nothing changes
    // (no layer rebuilt) when the picture needs none.
    void ajusterAuto();

    Fond fond;
    std::vector<Element> elements;
    QHash<QUuid, QImage> images;
    double echelle;

private:
    // What a whole-drawing transform does to each part of the drawing.
    struct Transformation {
        std::int64_t largeur = 0, hauteur = 0;           // the new size
        std::function<QImage(const QImage&)> image;      // new version of each bitmap; empty: kept
        bool geometrieFixe = false;                      // objects keep geometry, thickness, font size
        double facteurTrait = 1;                         // on thickness and font size
        std::function<QImage(const QImage&)> recopier;   // a layer's former pixels → its new full image
        std::function<QPointF(QPointF)> placer;          // former point → new point
    };
    void transformer(const Transformation& t);
    void filtrer(const std::function<QImage(const QImage&)>& filtre);  // every layer and bitmap, geometry kept
    // What a composite holds besides the visible paint layers.
    enum class Contenu {
        images,       // image objects, no background: the pixels of a selection
        base,         // the background and image objects: the raster base
        tout,         // the background and every object: what the sheet shows
    };
    // The bitmaps of image objects in the engine's format and colour space,
    // without the sources of effect boxes. A bitmap in another format or space
    // (one the canvas inserted) is converted on first use and kept.
    Ressources bitmaps() const;
    // The raster base in `zone`.
    QImage sousMasques(const Rectangle& zone) const;
    // The first `nombre` elements in `zone`, objects drawn with `r`.
    QImage composite(const Rectangle& zone, std::size_t nombre, Contenu contenu, const Ressources& r) const;
    // What a composite shows: the part `zone` of the drawing in a picture of
    // `taille`, at `sx` by `sy` of its pixels per drawing pixel, with the
    // visible paint layers' pixels by element (none for other elements),
    // laid over the whole drawing when reduced.
    struct Vue {
        Rectangle zone;
        QSize taille;
        double sx = 1, sy = 1;
        std::vector<std::vector<CalquePeinture::Morceau>> calques;
    };
    // The elements of `vue.calques`, objects drawn with `r`.
    QImage composite(const Vue& vue, Contenu contenu, const Ressources& r) const;
    Objet transformerObjet(Objet objet, const Transformation& t, const QHash<QUuid, QUuid>& renommage) const;

    std::int64_t largeur_;
    std::int64_t hauteur_;
    // Converted bitmaps by identifier, with the cache key of the bitmap each
    // was made from. Flattens on other threads read them too, hence the lock.
    mutable std::mutex verrouConvertis_;
    mutable QHash<QUuid, std::pair<qint64, QImage>> convertis_;
};

// Whether an image has transparency worth a transparent background: judged on
// a 64 by 64 sample, true at the first alpha below 250.
bool aDeLaTransparence(const QImage& image);

}  // namespace moteur
