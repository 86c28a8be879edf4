#pragma once

#include <QImage>
#include <QPainterPath>
#include <QUuid>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "engine/calques/Pinceau.h"
#include "engine/calques/Retouche.h"
#include "engine/calques/Tuile.h"
#include "engine/couleurs/Teinte.h"
#include "engine/affichage/Couche.h"
#include "engine/affichage/Peintre.h"
#include "engine/socle/Rectangle.h"

namespace moteur {

// A raster layer of the drawing's size, cut into 256-pixel tiles so that
// painting, undo and display touch only the tiles that change. Tiles run
// row-major from the bottom row (y = 0) up.
//
// Brush strokes are painted at full strength into per-tile stroke buffers,
// shown above the tiles at the stroke's opacity, and merged into the tiles a
// little at a time on the main queue once the stroke ends; the eraser works
// on the tiles at once (on a copy of each, shown and read in its place and
// swapped in when the stroke ends). Everything runs on the main thread,
// except reading the pixels (`image()`, `morceaux()`) for a save or a
// flatten, which may run on other threads at any time: it then merges
// pending strokes without touching the display tree and leaves the tree's
// refresh to the main queue. One lock keeps the tiles and the merge queue
// whole between those readers, the merge passes and the edits.
class CalquePeinture : public std::enable_shared_from_this<CalquePeinture> {
public:
    static constexpr int cote = 256;

    // Builds the grid; a given image (any format, space or size) is scaled to
    // the layer's size and drawn into the tiles.
    static std::shared_ptr<CalquePeinture> creer(const QUuid& id, std::int64_t largeur, std::int64_t hauteur,
                                                 const std::optional<QImage>& image = std::nullopt);
    // A new, transparent layer to paint on: its tiles share one cleared
    // raster per size until each is first written, so that it costs neither
    // memory nor time until painted.
    static std::shared_ptr<CalquePeinture> vierge(const QUuid& id, std::int64_t largeur, std::int64_t hauteur);

    // Fills a new layer from rows of straight (not premultiplied) R G B A
    // pixels given top row first, as image files hold them: the tiles of each
    // band of 256 rows are made when its first row comes, so that a layer
    // read from a file never exists whole besides its tiles.
    class Chargement {
    public:
        Chargement(const QUuid& id, std::int64_t largeur, std::int64_t hauteur);
        // Row `ligne`, counted from the top; rows come in order, each once.
        // Throws std::bad_alloc when memory runs out.
        void ligne(int ligne, const uchar* rgba);
        // The layer, once every row has come.
        const std::shared_ptr<CalquePeinture>& calque() const { return calque_; }

    private:
        std::shared_ptr<CalquePeinture> calque_;
    };

    // The layer as it is now, pending strokes merged first (a stroke in
    // progress is left out): same identifier, name, opacity, visibility and
    // pixels, without display tree. The tiles' pixels are shared, not copied;
    // each side copies a tile before writing to it, so neither sees the
    // other's later edits. The copy may then be read on any thread.
    std::shared_ptr<CalquePeinture> copie();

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

    // The bytes of a layer file that could not be decoded, kept as long as
    // nobody paints on the (empty) layer, so that saving writes them back
    // instead of losing the layer.
    const std::optional<QByteArray>& octetsIllisibles() const { return illisibles_; }
    void garderOctetsIllisibles(QByteArray octets) { illisibles_ = std::move(octets); }

    // The display tree: a root holding one node per tile under the stroke
    // buffers' nodes. Built on first call, the same object afterwards.
    const std::shared_ptr<Couche>& calque();
    // The root's two children: the tiles' nodes' parent, and above it the
    // stroke buffers' nodes' parent (the tree built if need be).
    const std::shared_ptr<Couche>& calqueTuiles();
    const std::shared_ptr<Couche>& calqueTraits();

    // Draws `image` (the layer's size) with `mode` into the tiles that `zone`
    // touches and returns their former images.
    RetouchePtr poser(const QImage& image, const Rectangle& zone, ModeFusion mode);
    // Puts a record's images back and returns the images they replaced.
    RetouchePtr restaurer(const Retouche& retouche);
    // The raw pixels (no opacity, no visibility), at least 1 by 1.
    QImage image();
    // The tiles' pixels at their rectangles, pending strokes merged first:
    // copies that later edits leave alone, for drawing the layer elsewhere.
    struct Morceau {
        QImage image;
        Rectangle rect;
    };
    std::vector<Morceau> morceaux();
    // The un-premultiplied Display P3 colour of a pixel; absent outside.
    std::optional<Teinte> couleur(QPointF point);

    // Brush and eraser strokes, in layer pixels.
    void debutTrait(QPointF point, double pression, const Pinceau& pinceau);
    void ajouterAuTrait(QPointF point, double pression);
    // Ends the stroke: its undo record, or nullptr when there was no stroke or
    // it touched no tile. A brush record fills up as its tiles merge.
    RetouchePtr finTrait();
    bool traitEnCours() const { return !points_.empty(); }
    // Merges every finished brush stroke into its tiles now.
    void toutFondre();

    // Tile indices of a rectangle in layer pixels, row-major, ascending; edges
    // lying on a tile boundary pull in the tiles beyond it.
    std::vector<int> indicesTuiles(const Rectangle& dans) const;

private:
    CalquePeinture(const QUuid& id, std::int64_t largeur, std::int64_t hauteur);
    int rangees() const { return int((hauteur_ + cote - 1) / cote); }
    void afficher(Tuile& tuile);  // pushes the tile's pixels to its display node
    // Gives the tile's node its pixels as held now, the same as it shows (the
    // erased copy made, or become the tile): nothing to draw again.
    void afficherPareil(Tuile& tuile);
    void oublierCalqueTrait(Tuile& tuile);
    void montrerFonte(Tuile& tuile);
    void finirGomme(int index, Retouche& retouche);

    void peindreSegment(QPointF de, QPointF a, double largeur, const QPainterPath* chemin);
    QImage& tamponDuTrait(int index);
    Peintre& peintreDuTrait(int index);
    Peintre& ouvrirFenetre(const std::vector<int>& indices, const QRect& pixels);
    void rendreFenetre(const std::vector<int>& indices, const QRect& pixels);
    void fermerPeintres();
    // Both list the tiles into `indices`, whose memory serves every segment.
    void tuilesSousSegment(const Rectangle& zone, QPointF de, double largeur, const QPainterPath* chemin,
                           std::vector<int>& indices);
    void indicesTuiles(const Rectangle& dans, std::vector<int>& indices) const;
    void preparerTuile(int index);
    void fondreEnAttente();  // toutFondre() with the lock held
    void fondre(int index, bool majCalque);
    void programmerFonte();
    void fondreUnPeu();

    struct EnAttente {
        double opacite;
        RetouchePtr retouche;
    };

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
    std::optional<QByteArray> illisibles_;

    // The stroke in progress.
    Pinceau pinceau_;
    QColor couleurOpaque_ = Qt::black;
    std::vector<QPointF> points_;
    std::vector<double> pressions_;
    QPointF dernierBout_;
    // The segment being painted; one path for all, whose memory serves again.
    QPainterPath chemin_;
    std::set<int> tuilesDuTrait_;
    // The tiles of the segment being painted, and its path cut into
    // straight pieces to find them.
    std::vector<int> indicesSegment_;
    std::vector<QPointF> ligneSegment_;
    // The stroke's painters, one per buffer it paints, open from its first
    // segment there until something else touches the buffers: opening a
    // painter costs about as much as stroking a segment.
    std::map<int, std::unique_ptr<Peintre>> peintres_;
    // A tile-sized raster where a segment across tiles is painted once over
    // a copy of their pixels, and its painter, open as long as theirs.
    QImage fenetre_;
    std::unique_ptr<Peintre> peintreFenetre_;

    // Held by every operation that reads or writes the tiles' pixels, their
    // stroke buffers or the merge queue below.
    mutable std::mutex verrou_;

    // Finished brush strokes waiting to merge, first in, first out.
    std::map<int, EnAttente> aFondre_;
    std::deque<int> ordreFonte_;
    bool fonteProgrammee_ = false;
};

using CalquePtr = std::shared_ptr<CalquePeinture>;

}  // namespace moteur
