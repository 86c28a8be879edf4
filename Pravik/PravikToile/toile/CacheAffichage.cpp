#include "Pravik/PravikToile/toile/CacheAffichage.h"

#include <QColorSpace>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/toile/ConversionEcran.h"

namespace pravik {

using moteur::Couche;
using moteur::Rectangle;

namespace {

// Qt hands a blend of more than about 96 rows to its thread pool, whose
// wake-ups cost more than such work on a busy machine: the cache paints and
// copies at most this many rows at a time.
constexpr int rangeesParBande = 64;
// The pixels of the levels made ahead at each turn of the event loop.
constexpr int pixelsParPreparation = 1 << 16;

// An area of the widget in device pixels, those it touches.
QRect enPixels(const QRect& zone, double dpr)
{
    return dpr == 1 ? zone : QRectF(QPointF(zone.topLeft()) * dpr, QSizeF(zone.size()) * dpr).toAlignedRect();
}

// The rows [haut, haut + hauteur) of an image held in `octets`, as an image
// of their own that paints in place.
QImage bandeDe(uchar* octets, const QImage& image, int haut, int hauteur)
{
    return QImage(octets + qsizetype(haut) * image.bytesPerLine(), image.width(), hauteur, image.bytesPerLine(),
                  image.format());
}

// Paints into `bande` over `dedans` (band pixels) with `t` mapping the root's
// coordinates to the band: the surround's colour first when there is one,
// then what `rendre` draws of the drawing's area it is given.
template <class Rendre>
void peindreBande(QImage& bande, const QRegion& dedans, const QTransform& t, const QColor* fond, const QRectF& feuille,
                  Rendre&& rendre)
{
    QPainter p(&bande);
    p.setClipRegion(dedans);
    if (fond) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(dedans.boundingRect(), *fond);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(t);
    // Like the file, the sheet shows nothing past its edges: an object that
    // reaches beyond them (after a crop, say) is cut there.
    p.setClipRect(feuille, Qt::IntersectClip);
    rendre(p, Rectangle::depuis(t.inverted().mapRect(QRectF(dedans.boundingRect()))));
}

// Copies the areas `dedans` of `source` into `cible`, two bands of one image size.
void copierZones(const QImage& source, QImage& cible, const QRegion& dedans)
{
    for (const QRect& r : dedans)
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(cible.scanLine(y) + qsizetype(r.x()) * 4, source.constScanLine(y) + qsizetype(r.x()) * 4,
                        std::size_t(r.width()) * 4);
}

// Whether a node shows exactly its children drawn in turn, adding nothing
// of its own (no background, shape, contents or group opacity): they can
// then be composed in separate passes.
bool composeCommeSesEnfants(const Couche& noeud)
{
    return !noeud.cachee() && noeud.opacite() == 1 && !noeud.fond() && !noeud.forme() && noeud.contenu().isNull();
}

// Converts an area of the (opaque) display image in place.
void convertirEnSrgb(QImage& image, const QRect& zone)
{
    static const ConversionEcran conversion(CacheAffichage::versSrgb());
    conversion.convertir(image, zone);
}

}  // namespace

const QColorTransform& CacheAffichage::versSrgb()
{
    static const QColorTransform transformation =
        moteur::espaceTravail().transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
    return transformation;
}

CacheAffichage::CacheAffichage(std::shared_ptr<Couche> racine, std::shared_ptr<Couche> papier,
                               std::shared_ptr<Couche> contenu, Signaler signaler)
    : racine_(std::move(racine)), papier_(std::move(papier)), contenu_(std::move(contenu)),
      signaler_(std::move(signaler))
{
}

CacheAffichage::~CacheAffichage() { peindreSur(nullptr); }

void CacheAffichage::salir(const QRect& zone, Provenance provenance)
{
    sale_.ajouter(zone);
    if (provenance == Provenance::elements)
        dessous_.ajouter(enPixels(zone, image_.devicePixelRatio()));
    if (provenance == Provenance::tuilesPeintes)
        sousTraits_.ajouter(enPixels(zone, image_.devicePixelRatio()));
}

void CacheAffichage::toutSalir(QSize taille)
{
    sale_.redimensionner(taille);
    sale_.toutAjouter();
    dessous_.toutAjouter();
    sousTraits_.toutAjouter();
}

void CacheAffichage::adapter(const Placement& placement)
{
    if (placement_ == placement)
        return;
    const QSize pixels = (QSizeF(placement.taille) * placement.dpr).toSize();
    if (image_.size() != pixels || image_.devicePixelRatio() != placement.dpr) {
        // From the engine's reserve of large rasters: zooming in and out
        // around fit resizes the view each time, and a fresh image of its size
        // would have all its pages faulted in again.
        image_ = moteur::rasterAEcrire(pixels.width(), pixels.height(), QImage::Format_RGB32);
        image_.setDevicePixelRatio(placement.dpr);
        dessous_.oublier();
        sousTraits_.oublier();
    }
    placement_ = placement;
    toutSalir(placement.taille);
}

void CacheAffichage::rendre(const Placement& placement)
{
    adapter(placement);
    rendreZone(sale_.region(), false);
    sale_.vider();
    // What this paint changed may lie above the band the levels were made
    // down to: they are made again from the top.
    rangeePreparee_ = 0;
}

void CacheAffichage::montrer(QPainter& p, const QRegion& region) const
{
    const double dpr = image_.devicePixelRatio();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& zone : region)
        for (int haut = zone.top(); haut <= zone.bottom(); haut += rangeesParBande) {
            const QRect morceau(zone.left(), haut, zone.width(), std::min(rangeesParBande, zone.bottom() + 1 - haut));
            p.drawImage(morceau, image_, QRectF(QPointF(morceau.topLeft()) * dpr, QSizeF(morceau.size()) * dpr));
        }
}

bool CacheAffichage::preparer(const Placement& placement, const moteur::CalquePtr& vise)
{
    // Before the display image is made at this size, nothing is kept.
    if (!placement_ || placement_->taille != placement.taille || placement_->dpr != placement.dpr)
        return false;
    adapter(placement);
    if (vise != calquePeint_ || (!vise && !niveauxAuSommet_)) {
        peindreSur(vise);
        niveauxAuSommet_ = !vise;
        rangeePreparee_ = 0;
    }
    // A band of whole bands of rows, some 64k pixels, each call: the view
    // whole held the window up for several milliseconds, tens on a busy
    // machine. Whole bands keep to the levels' cells, which a band renders
    // whole or not at all.
    const int rangees =
        std::max(1, (pixelsParPreparation / std::max(1, image_.width())) / rangeesParBande) * rangeesParBande;
    rendrePixels(QRect(0, rangeePreparee_, image_.width(), rangees) & image_.rect(), true);
    rangeePreparee_ += rangees;
    if (rangeePreparee_ < image_.height())
        return true;
    rangeePreparee_ = 0;
    // Under a layer still to come, its tiles show nothing: the second
    // level is the first.
    if (niveauxAuSommet_ && sousTraits_.image().size() != dessous_.image().size())
        sousTraits_.copier(dessous_);
    return false;
}

void CacheAffichage::rendreZone(const QRegion& zone, bool niveauxSeuls)
{
    const double dpr = image_.devicePixelRatio();
    QRegion pixels = zone;
    if (dpr != 1) {
        pixels = QRegion();
        for (const QRect& r : zone)
            pixels += enPixels(r, dpr);
    }
    rendrePixels(pixels & image_.rect(), niveauxSeuls);
}

void CacheAffichage::rendrePixels(const QRegion& pixels, bool niveauxSeuls)
{
    if (pixels.isEmpty())
        return;
    const double dpr = image_.devicePixelRatio();
    const QRect bornes = pixels.boundingRect();
    qint64 aire = 0;
    for (const QRect& r : pixels)
        aire += qint64(r.width()) * r.height();
    const QTransform versPixels = placement_->versEcran * QTransform::fromScale(dpr, dpr);
    const QColor fond = placement_->fond;
    const Rectangle cadreRacine = racine_->cadre();
    const QRectF feuille(0, 0, cadreRacine.largeur, cadreRacine.hauteur);
    // Under the painted layer, and under its strokes, what the levels hold is
    // copied: only what they lack of the region is rendered there first (the
    // second wherever the first changes).
    // Whatever makes the painted layer compose otherwise (faded, hidden,
    // detached) reports its whole frame, and so does the change back: the
    // second level is then rendered again whole.
    const std::optional<std::size_t> place = placeNoeudGarde();
    const bool enDeux = place && calquePeint_ && calquePeintEnDeux();
    if (place != placeNiveaux_) {
        dessous_.toutAjouter();
        sousTraits_.toutAjouter();
        placeNiveaux_ = place;
    }
    const QRegion refaireDessous = place ? dessous_.preparer(image_) & pixels : QRegion();
    const QRegion refaireSousTraits =
        enDeux ? (sousTraits_.preparer(image_) & pixels) | refaireDessous : QRegion();
    if (niveauxSeuls && (refaireDessous | refaireSousTraits).isEmpty())
        return;
    const auto& enfants = contenu_->enfants();
    const Rectangle cadre = contenu_->cadre();
    const Rectangle cadreCalque = enDeux ? enfants[*place]->cadre().decale(cadre.x, cadre.y) : Rectangle();
    const Couche* tuilesPeintes = enDeux ? calquePeint_->calqueTuiles().get() : nullptr;
    const Couche* traitsPeints = enDeux ? calquePeint_->calqueTraits().get() : nullptr;
    // Element nodes [debut, fin), then nodes of the painted layer.
    const auto rendreElements = [&](QPainter& p, const Rectangle& expose, std::size_t debut, std::size_t fin) {
        p.save();
        p.translate(cadre.x, cadre.y);
        for (std::size_t i = debut; i < fin; ++i)
            enfants[i]->rendre(p, expose.decale(-cadre.x, -cadre.y));
        p.restore();
    };
    const auto rendreDansCalque = [&](QPainter& p, const Rectangle& expose, const Couche& noeud) {
        p.save();
        p.translate(cadreCalque.x, cadreCalque.y);
        noeud.rendre(p, expose.decale(-cadreCalque.x, -cadreCalque.y));
        p.restore();
    };
    // Only the region is rendered, not its bounding rectangle: a stroke's
    // changes over a frame lie along a thin path. A large area (the whole
    // view after a scroll or a zoom) is rendered in shares of rows, one per
    // core, each of some 64k pixels of the region at least, each painted
    // band by band; the tree is only read meanwhile. A region of less than
    // 256k pixels stays on this thread: waking threads costs more than it
    // saves there, and on a busy machine a woken thread may wait for a core
    // longer than its share takes (a drag's or a stroke's frame). The
    // images' pixels are detached once, before the threads start.
    uchar* octets = image_.bits();
    uchar* octetsDessous = place ? dessous_.image().bits() : nullptr;
    uchar* octetsSousTraits = enDeux ? sousTraits_.image().bits() : nullptr;
    // The bands are fixed rows of the display image, whatever the region: a
    // pixel is always rendered under the same transform, and rounds (where a
    // tile's edge falls) as it does in the view rendered whole.
    const int premiere = bornes.top() / rangeesParBande;
    const int bandes = bornes.bottom() / rangeesParBande + 1 - premiere;
    const qint64 rangeesParPart =
        aire < (qint64(1) << 18) ? qint64(bandes) * rangeesParBande : (qint64(1) << 16) * bornes.height() / aire;
    moteur::enParallele(bandes, [&](int part, int finPart) {
        for (int b = premiere + part; b < premiere + finPart; ++b) {
            const int haut = b * rangeesParBande;
            const QRect rangees(bornes.x(), haut, bornes.width(), std::min(rangeesParBande, image_.height() - haut));
            const QRegion dedans = (pixels & rangees).translated(0, -haut);
            if (dedans.isEmpty())
                continue;
            QImage bande = bandeDe(octets, image_, haut, rangees.height());
            const QTransform t = versPixels * QTransform::fromTranslate(0, -haut);
            if (!place) {
                peindreBande(bande, dedans, t, &fond, feuille, [&](QPainter& p, const Rectangle& expose) {
                    papier_->rendre(p, expose);
                    contenu_->rendre(p, expose);
                });
                for (const QRect& r : dedans)
                    convertirEnSrgb(bande, r);
                continue;
            }
            QImage sous = bandeDe(octetsDessous, dessous_.image(), haut, rangees.height());
            const QRegion refaire = (refaireDessous & rangees).translated(0, -haut);
            if (!refaire.isEmpty())
                peindreBande(sous, refaire, t, &fond, feuille, [&](QPainter& p, const Rectangle& expose) {
                    papier_->rendre(p, expose);
                    rendreElements(p, expose, 0, *place);
                });
            if (enDeux) {
                QImage sousTraits = bandeDe(octetsSousTraits, sousTraits_.image(), haut, rangees.height());
                const QRegion refaireTraits = (refaireSousTraits & rangees).translated(0, -haut);
                if (!refaireTraits.isEmpty()) {
                    copierZones(sous, sousTraits, refaireTraits);
                    peindreBande(sousTraits, refaireTraits, t, nullptr, feuille, [&](QPainter& p, const Rectangle& expose) {
                        rendreDansCalque(p, expose, *tuilesPeintes);
                    });
                }
                if (niveauxSeuls)
                    continue;
                copierZones(sousTraits, bande, dedans);
                peindreBande(bande, dedans, t, nullptr, feuille, [&](QPainter& p, const Rectangle& expose) {
                    rendreDansCalque(p, expose, *traitsPeints);
                    rendreElements(p, expose, *place + 1, enfants.size());
                });
            } else {
                if (niveauxSeuls)
                    continue;
                copierZones(sous, bande, dedans);
                peindreBande(bande, dedans, t, nullptr, feuille, [&](QPainter& p, const Rectangle& expose) {
                    rendreElements(p, expose, *place, enfants.size());
                });
            }
            for (const QRect& r : dedans)
                convertirEnSrgb(bande, r);
        }
    }, int(std::clamp<qint64>(rangeesParPart / rangeesParBande, 1, bandes)));
    dessous_.rendu(refaireDessous);
    sousTraits_.rendu(refaireSousTraits);
    // Rendered again alone, the first level no longer matches the second there.
    if (!enDeux)
        for (const QRect& r : refaireDessous)
            sousTraits_.ajouter(r);
}

void CacheAffichage::peindreSur(const moteur::CalquePtr& calque)
{
    garderSous(calque ? calque->calque() : nullptr, calque);
}

void CacheAffichage::deplacer(const std::shared_ptr<Couche>& noeud) { garderSous(noeud, nullptr); }

void CacheAffichage::garderSous(const std::shared_ptr<Couche>& noeud, const moteur::CalquePtr& calque)
{
    if (noeud == noeudGarde_ && !niveauxAuSommet_)
        return;
    if (calquePeint_)
        calquePeint_->calqueTraits()->setObservateur({});
    if (noeudGarde_)
        noeudGarde_->setObservateur({});
    // Levels made for a layer yet to come on top hold what lies under it
    // once it is there, as long as it shows nothing; otherwise they are
    // made again, whole, when next used.
    const auto& enfants = contenu_->enfants();
    const bool garder = niveauxAuSommet_ && calque && noeud->invisible() && !enfants.empty() && enfants.back() == noeud;
    niveauxAuSommet_ = false;
    noeudGarde_ = noeud;
    calquePeint_ = calque;
    if (!garder) {
        dessous_.oublier();
        sousTraits_.oublier();
    }
    if (calque) {
        observerAPart(noeud, Provenance::tuilesPeintes);
        observerAPart(calque->calqueTraits(), Provenance::travail);
    } else if (noeud) {
        observerAPart(noeud, Provenance::travail);
    }
}

void CacheAffichage::observerAPart(const std::shared_ptr<Couche>& noeud, Provenance provenance)
{
    // The observer lives in the node: a pointer to it is enough.
    Couche* observe = noeud.get();
    noeud->setObservateur(
        [this, observe, provenance](const std::vector<Rectangle>& sales) {
            // In the root's coordinates, where the element nodes lie.
            QPointF decalage;
            for (const Couche* n = observe; n && n != racine_.get(); n = n->parent())
                decalage += QPointF(n->cadre().x, n->cadre().y);
            dansLaRacine_.clear();
            for (const Rectangle& r : sales)
                dansLaRacine_.push_back(r.decale(decalage.x(), decalage.y()));
            signaler_(dansLaRacine_, provenance);
        },
        true);
}

std::optional<std::size_t> CacheAffichage::placeNoeudGarde() const
{
    // The element nodes' parent must add nothing of its own, as a group
    // opacity would, for its children to be composed in two passes.
    const Couche& parent = *contenu_;
    if ((!noeudGarde_ && !niveauxAuSommet_) || !composeCommeSesEnfants(parent))
        return std::nullopt;
    const auto& enfants = parent.enfants();
    if (!noeudGarde_)
        return enfants.size();
    const auto trouve = std::find(enfants.begin(), enfants.end(), noeudGarde_);
    if (trouve == enfants.end())
        return std::nullopt;
    return std::size_t(trouve - enfants.begin());
}

bool CacheAffichage::calquePeintEnDeux() const
{
    const Couche& racine = *calquePeint_->calque();
    const std::vector<std::shared_ptr<Couche>> attendus{calquePeint_->calqueTuiles(), calquePeint_->calqueTraits()};
    return composeCommeSesEnfants(racine) && racine.enfants() == attendus;
}

}  // namespace pravik
