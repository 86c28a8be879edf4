#include "engine/affichage/Couche.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/socle/Parallele.h"

namespace moteur {

namespace {

struct Sale {
    std::weak_ptr<Couche> observee;
    std::vector<Rectangle> rectangles;
};

// The entries of `sales` past `notees` are left from earlier batches, empty,
// and so are the lists in `libres`: a batch reuses their buffers, so that a
// change at every pointer event allocates nothing.
struct EtatLot {
    int profondeur = 0;
    std::vector<Sale> sales;
    std::size_t notees = 0;
    std::vector<std::vector<Sale>> libres;
};

thread_local EtatLot lotCourant;

QColor convertie(const QColor& couleur, const QColorTransform* conversion)
{
    return conversion ? conversion->map(couleur) : couleur;
}

// Solid and texture brushes; a gradient's stops are left as they are.
QBrush convertie(const QBrush& brosse, const QColorTransform* conversion)
{
    if (!conversion)
        return brosse;
    QBrush resultat = brosse;
    if (brosse.style() == Qt::TexturePattern) {
        QImage motif = brosse.textureImage();
        motif.applyColorTransform(*conversion);
        resultat.setTextureImage(motif);
    } else {
        resultat.setColor(conversion->map(brosse.color()));
    }
    return resultat;
}

// Whether the `n` bytes at `octets` are all zero: compared with a block of
// zeros by memcmp, several times faster than a loop over the bytes (a mostly
// empty layer of objects is read whole when it is attached).
bool nuls(const uchar* octets, std::size_t n)
{
    static constexpr std::array<uchar, 4096> zeros{};
    for (std::size_t i = 0; i < n; i += zeros.size())
        if (std::memcmp(octets + i, zeros.data(), std::min(zeros.size(), n - i)) != 0)
            return false;
    return true;
}

// Conservative: only premultiplied pixels are read, where transparent is all
// bytes zero; the scan stops at the first block of pixels that shows.
bool toutTransparent(const QImage& image)
{
    if (image.isNull())
        return true;
    if (image.pixelFormat().premultiplied() != QPixelFormat::Premultiplied)
        return false;
    const auto octetsParLigne = std::size_t(image.width()) * std::size_t(image.depth()) / 8;
    for (int y = 0; y < image.height(); ++y)
        if (!nuls(image.constScanLine(y), octetsParLigne))
            return false;
    return true;
}

// QPainter samples a scaled image in fixed point (1/65536 of a source pixel),
// adding its step pixel after pixel from where the painted run starts: with
// a step that is not a whole number of those units, the error it gathers
// makes a pixel's colour depend on where its run began, so that a repaint of
// part of a view differs from the view painted whole. The step nearest `pas`
// in whole units whose inverse QPainter inverts back to it exactly.
double pasFixe(double pas)
{
    const double unites = std::round(pas * 65536);
    for (double ecart = 0; ecart < 64; ++ecart)
        for (const double essai : {unites + ecart, unites - ecart})
            if (const double q = essai / 65536; q > 0 && 1 / (1 / q) == q)
                return q;
    return pas;
}

// Maps `source` (image pixels) onto `cible` (device pixels), with steps that
// QPainter takes exactly.
QTransform placement(const QRectF& source, const QRectF& cible)
{
    const double sx = pasFixe(source.width() / cible.width()), sy = pasFixe(source.height() / cible.height());
    return QTransform(1 / sx, 0, 0, 1 / sy, cible.left() - source.left() / sx, cible.top() - source.top() / sy);
}

// `couvert` (device pixels) reaching past the centres of the outermost
// pixels of `cible`, the whole pixels around it, by a 64th of a pixel
// where it falls short of them: QPainter fills the pixels whose centres lie
// inside what it draws, and a centre on its edge only on the left and top.
QRectF couvrirCentres(const QRectF& couvert, const QRectF& cible)
{
    constexpr double marge = 1.0 / 64;
    const QRectF centres = cible.adjusted(0.5 - marge, 0.5 - marge, marge - 0.5, marge - 0.5);
    return QRectF(QPointF(std::min(couvert.left(), centres.left()), std::min(couvert.top(), centres.top())),
                  QPointF(std::max(couvert.right(), centres.right()), std::max(couvert.bottom(), centres.bottom())));
}

// Asks the memory for the rows of `image` that smoothing reads to make
// `nombre` device rows from `haut` under `versCible`: two source rows per
// row made, at a reduction of a quarter each pair on a memory page of its
// own, where the processor's own look-ahead stops, so that it would fetch
// them a line at a time as the smoothing's gathers reach them. Asked all
// at once, they come in together: a tile is reduced in about two thirds of
// the time.
void prechargerRangees(const QImage& image, const QRectF& dedans, const QTransform& versCible, int haut, int nombre)
{
    constexpr int ligneDeCache = 64;
    const int octets = image.depth() / 8;
    const int debut = std::max(0, int(std::floor(dedans.left()))) * octets;
    const int fin = std::min(image.width(), int(std::ceil(dedans.right()))) * octets;
    int suivante = 0;
    for (int rangee = haut; rangee < haut + nombre; ++rangee) {
        const int y = int(std::floor((rangee + 0.5 - versCible.dy()) / versCible.m22() - 0.5));
        for (int ligne = std::max(suivante, y); ligne <= std::min(y + 1, image.height() - 1); ++ligne) {
            const uchar* pixels = image.constScanLine(ligne);
            for (int o = debut; o < fin; o += ligneDeCache)
                __builtin_prefetch(pixels + o, 0, 3);
        }
        suivante = std::max(suivante, y + 2);
    }
}

// Draws the part `dedans` of `image`, reduced and smoothed under the
// painter's transform, over the device pixels `cible`. QPainter reduces an
// image by more than half in groups of pixels counted from where each
// painted run starts, and the pixels left over after the last group with
// another precision: a pixel's colour would depend on where the area
// painted began, and a repaint of part of the view (the canvas repaints
// what changed) would differ from the view painted whole. The image is
// first reduced along whole rows of `cible`, always the same runs, then
// copied within what is painted.
void dessinerReduite(QPainter& painter, const QImage& image, const QRectF& dedans, const QRect& cible)
{
    const QTransform versCible = painter.transform();
    painter.resetTransform();
    // Its rows that are painted, whole.
    QRect rangees = cible & QRect(cible.left(), 0, cible.width(), painter.device()->height());
    if (painter.hasClipping()) {
        const QRect coupe = painter.clipBoundingRect().toAlignedRect();
        rangees &= QRect(cible.left(), coupe.top(), cible.width(), coupe.height());
    }
    // Rows are reduced in sets of a few dozen into a buffer kept by the
    // thread (the canvas paints bands of rows on several threads at once),
    // whose painting state QImage keeps from one use to the next.
    constexpr int rangeesParPassage = 64;
    thread_local QImage tampon;
    if (tampon.width() < cible.width())
        tampon = QImage(cible.width(), rangeesParPassage, QImage::Format_ARGB32_Premultiplied);
    for (int haut = rangees.top(); haut <= rangees.bottom(); haut += rangeesParPassage) {
        const QRect reduite(0, 0, cible.width(), std::min(rangeesParPassage, rangees.bottom() + 1 - haut));
        prechargerRangees(image, dedans, versCible, haut, reduite.height());
        {
            QPainter p(&tampon);
            p.setClipRect(reduite);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(versCible * QTransform::fromTranslate(-cible.left(), -haut));
            p.drawImage(dedans, image, dedans);
        }
        painter.drawImage(QPoint(cible.left(), haut), tampon, reduite);
    }
}

// How many times contents of `pixels` drawn over a frame of `cadre` units,
// at `echelleX` by `echelleY` device pixels a unit, may be halved and still
// be reduced (or drawn one to one). From the frame's size, it is the same for
// every tile of a layer at one zoom: neighbours are drawn from copies halved
// alike.
int foisReduite(QSize pixels, const Rectangle& cadre, double echelleX, double echelleY)
{
    const double reduction =
        std::min(pixels.width() / (cadre.largeur * echelleX), pixels.height() / (cadre.hauteur * echelleY));
    return int(std::floor(std::log2(reduction) + 1e-9));
}

// Puts back, when it ends, what drawing a node changes of the painter: its
// transform, opacity and smoothing hints. QPainter::save would copy its whole
// state, its clip region with it, for each of the thousands of tiles of a
// large drawing.
class EtatRendu {
public:
    explicit EtatRendu(QPainter& painter)
        : painter_(painter), transformation_(painter.transform()), opacite_(painter.opacity()),
          indications_(painter.renderHints())
    {
    }
    ~EtatRendu()
    {
        painter_.setTransform(transformation_);
        if (painter_.opacity() != opacite_)
            painter_.setOpacity(opacite_);
        if (const auto ajoutees = painter_.renderHints() & ~indications_)
            painter_.setRenderHints(ajoutees, false);
        if (const auto otees = indications_ & ~painter_.renderHints())
            painter_.setRenderHints(otees, true);
    }
    EtatRendu(const EtatRendu&) = delete;
    EtatRendu& operator=(const EtatRendu&) = delete;

private:
    QPainter& painter_;
    const QTransform transformation_;
    const qreal opacite_;
    const QPainter::RenderHints indications_;
};

// Whether two paths have the same elements, to a millionth of a unit.
bool memesChemins(const QPainterPath& a, const QPainterPath& b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element ea = a.elementAt(i), eb = b.elementAt(i);
        if (ea.type != eb.type || std::abs(ea.x - eb.x) > 1e-6 || std::abs(ea.y - eb.y) > 1e-6)
            return false;
    }
    return true;
}

// Whether the premultiplied image is all transparent in `zone`.
bool transparent(const QImage& image, const QRect& zone)
{
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(ligne + zone.left(), ligne + zone.right() + 1, [](QRgb p) { return p != 0; }))
            return false;
    }
    return true;
}

// The parts of the image that show something, as runs of 32 by 32 tiles in
// each band of 32 rows: blitting only those skips the transparent inside of
// an outline, and keeps each blit small enough that the painter does not
// hand it to its thread pool, whose wake-ups cost more than these pixels.
std::vector<QRect> morceauxVisibles(const QImage& image)
{
    constexpr int cote = 32;
    const int largeur = image.width();
    std::vector<QRect> morceaux;
    for (int y = 0; y < image.height(); y += cote) {
        const int hauteur = std::min(cote, image.height() - y);
        int debut = -1;
        for (int x = 0;; x += cote) {
            const bool fin = x >= largeur;
            const bool visible = !fin && !transparent(image, QRect(x, y, std::min(cote, largeur - x), hauteur));
            if (visible && debut < 0)
                debut = x;
            if (!visible && debut >= 0) {
                morceaux.emplace_back(debut, y, std::min(x, largeur) - debut, hauteur);
                debut = -1;
            }
            if (fin)
                break;
        }
    }
    return morceaux;
}

}  // namespace

std::shared_ptr<Couche> Couche::creer() { return std::shared_ptr<Couche>(new Couche()); }

void Couche::setCadre(const Rectangle& cadre)
{
    if (cadre == cadre_)
        return;
    signaler(etendue());
    const Rectangle ancien = std::exchange(cadre_, cadre.standard());
    // The node's own coordinates moved with its frame. What its observer has
    // yet to hear in this batch (the place the node leaves among it) was
    // noted in the old ones, and is heard in the new ones.
    if (observateur_ && Lot::actif())
        Lot::decalerNotes(*this, ancien.x - cadre_.x, ancien.y - cadre_.y);
    signaler(etendue());
}

void Couche::setCachee(bool cachee)
{
    if (cachee == cachee_)
        return;
    cachee_ = cachee;
    invalider();
}

void Couche::setOpacite(double opacite)
{
    if (opacite == opacite_)
        return;
    opacite_ = opacite;
    invalider();
}

void Couche::setContenu(const QImage& image) { setContenu(image, Rectangle(0, 0, cadre_.largeur, cadre_.hauteur)); }

void Couche::setContenu(const QImage& image, const Rectangle& change)
{
    contenu_ = image;
    vivant_.reset();
    echelleFaite_ = echelleContenu_;
    contenuChange(change);
}

void Couche::setContenuVivant(std::shared_ptr<const QImage> image)
{
    setContenuVivant(std::move(image), Rectangle::nul());
    invalider();
}

void Couche::setContenuVivant(std::shared_ptr<const QImage> image, const Rectangle& change)
{
    vivant_ = std::move(image);
    contenu_ = QImage();
    echelleFaite_ = echelleContenu_;
    contenuChange(change);
}

void Couche::contenuChange(const Rectangle& zone)
{
    const Rectangle r = rangees(zone);
    if (!r.estVide())
        signaler(r);
}

void Couche::savoirTransparent() { cleTransparente_ = contenu().cacheKey(); }

// QPainter resamples a scaled image stepping along each row from where the
// painted span starts, in fixed point: a repaint whose span starts inside the
// image may round a pixel otherwise than the whole view does. Across the
// frame's width, the span starts where it does in the whole view.
Rectangle Couche::rangees(const Rectangle& zone) const
{
    return Rectangle(0, zone.minY(), cadre_.largeur, zone.maxY() - zone.minY())
        .intersection(Rectangle(0, 0, cadre_.largeur, cadre_.hauteur));
}

void Couche::setForme(std::optional<Forme> forme)
{
    // Only what the shape covered and covers changes: an outline moving over
    // a large overlay repaints around itself, not the whole overlay.
    const Rectangle avant = etendueForme();
    formeDeplacee_ = forme_ && forme && !forme_->chemin.isEmpty() && !forme->chemin.isEmpty()
                     && forme_->remplissage == forme->remplissage && forme_->trait == forme->trait
                     && memesChemins(forme_->chemin.translated(-QPointF(forme_->chemin.elementAt(0))),
                                     forme->chemin.translated(-QPointF(forme->chemin.elementAt(0))));
    forme_ = std::move(forme);
    for (const Rectangle& r : {avant, etendueForme()})
        if (!r.estNul())
            signaler(r);
}

void Couche::setFiltreProche(bool proche)
{
    filtreProche_ = proche;
    invalider();
}

void Couche::setFond(std::optional<QColor> fond)
{
    fond_ = fond;
    invalider();
}

void Couche::ajouter(const std::shared_ptr<Couche>& enfant)
{
    auto garde = enfant;  // the child may currently be held only by its old parent
    garde->retirerDuParent();
    enfants_.push_back(garde);
    garde->parent_ = this;
    // Asked only when someone listens: a tree built before it is shown (a
    // layer's hundreds of tiles) reads none of its pixels.
    if (garde->ecoutee() && !garde->invisible())
        garde->invalider();
}

void Couche::retirerDuParent() { quitterParent(ecoutee() && !invisible() ? etendue() : Rectangle::nul()); }

void Couche::retirerDuParent(const Rectangle& change) { quitterParent(rangees(change)); }

void Couche::quitterParent(const Rectangle& sale)
{
    if (!parent_)
        return;
    if (!sale.estVide())
        signaler(sale);
    auto& freres = parent_->enfants_;
    auto garde = shared_from_this();
    freres.erase(std::remove(freres.begin(), freres.end(), garde), freres.end());
    parent_ = nullptr;
}

void Couche::invalider() { signaler(etendue()); }

bool Couche::ecoutee() const
{
    for (const Couche* noeud = this; noeud; noeud = noeud->parent_)
        if (noeud->observateur_)
            return true;
    return false;
}

bool Couche::invisible() const
{
    if (cachee_ || opacite_ <= 0)
        return true;
    return !fond_ && !forme_ && contenuTransparent() &&
           std::all_of(enfants_.begin(), enfants_.end(), [](const auto& enfant) { return enfant->invisible(); });
}

bool Couche::contenuTransparent() const
{
    const QImage& image = contenu();
    if (image.isNull() || image.cacheKey() == cleTransparente_)
        return true;
    if (!toutTransparent(image))
        return false;
    cleTransparente_ = image.cacheKey();
    return true;
}

Rectangle Couche::etendue() const
{
    return Rectangle(0, 0, cadre_.largeur, cadre_.hauteur).reunion(etendueForme());
}

bool Couche::touche(const Rectangle& expose) const
{
    const Rectangle e = expose.standard();
    return !e.estNul() && !cadre_.estNul() && cadre_.largeur > 0 && cadre_.hauteur > 0 &&
           cadre_.x < e.x + e.largeur && e.x < cadre_.x + cadre_.largeur && cadre_.y < e.y + e.hauteur &&
           e.y < cadre_.y + cadre_.hauteur;
}

Rectangle Couche::etendueForme() const
{
    if (!forme_ || forme_->chemin.isEmpty())
        return Rectangle::nul();
    const double debord = forme_->trait ? forme_->trait->largeur / 2 + 1 : 1;
    return Rectangle::depuis(forme_->chemin.boundingRect()).agrandi(debord, debord);
}

void Couche::signaler(const Rectangle& local)
{
    // Every node on the way up that has an observer hears of it, in its own
    // coordinates (inside its frame), up to one that hears of it alone.
    Rectangle r = local;
    for (const Couche* noeud = this; noeud; noeud = noeud->parent_) {
        if (noeud->observateur_) {
            auto partage = const_cast<Couche*>(noeud)->shared_from_this();
            if (Lot::actif())
                Lot::noter(partage, r);
            else
                noeud->observateur_({r});
            if (noeud->seul_)
                return;
        }
        r = r.decale(noeud->cadre_.x, noeud->cadre_.y);
    }
}

void Couche::rendre(QPainter& painter, const Rectangle& expose, const QColorTransform* conversion) const
{
    if (cachee_ || opacite_ <= 0)
        return;
    // A leaf outside the exposed area (most tiles and objects of a large
    // drawing) costs only this test; one without a shape covers just its
    // frame, kept standard, so that a few comparisons decide (the canvas
    // asks every tile of every layer, band after band).
    if (enfants_.empty() && !forme_ && !touche(expose))
        return;
    const Rectangle exposeLocal = expose.decale(-cadre_.x, -cadre_.y);
    if (enfants_.empty() && !etendue().coupe(exposeLocal))
        return;
    const EtatRendu etat(painter);
    painter.translate(cadre_.x, cadre_.y);
    if (opacite_ < 1 && !enfants_.empty()) {
        // Group opacity: the node and its children are composed first, then
        // faded together, so overlapping children never show through each other.
        const QRect zone = painter.transform().mapRect(exposeLocal.versQRectF()).toAlignedRect()
                               .intersected(QRect(0, 0, painter.device()->width(), painter.device()->height()));
        if (!zone.isEmpty()) {
            QImage groupe(zone.size(), QImage::Format_ARGB32_Premultiplied);
            groupe.fill(0);
            {
                QPainter p(&groupe);
                p.setRenderHints(painter.renderHints());
                p.setTransform(painter.transform() * QTransform::fromTranslate(-zone.x(), -zone.y()));
                rendreContenuEtEnfants(p, exposeLocal, conversion);
            }
            painter.save();
            painter.resetTransform();
            painter.setOpacity(painter.opacity() * opacite_);
            painter.drawImage(zone.topLeft(), groupe);
            painter.restore();
        }
    } else {
        painter.setOpacity(painter.opacity() * opacite_);
        rendreContenuEtEnfants(painter, exposeLocal, conversion);
    }
}

void Couche::rendreContenuEtEnfants(QPainter& painter, const Rectangle& exposeLocal,
                                    const QColorTransform* conversion) const
{
    if (etendue().coupe(exposeLocal))
        dessinerSoi(painter, conversion);
    for (const auto& enfant : enfants_)
        enfant->rendre(painter, exposeLocal, conversion);
}

void Couche::dessinerSoi(QPainter& painter, const QColorTransform* conversion) const
{
    const Rectangle bornes(0, 0, cadre_.largeur, cadre_.hauteur);
    if (fond_)
        Peintre(painter).remplirRect(bornes, convertie(*fond_, conversion));
    // Contents known transparent (a layer's tiles not painted yet) draw nothing.
    if (!contenu().isNull() && contenu().cacheKey() != cleTransparente_)
        dessinerContenu(painter, bornes, conversion ? contenuConverti(*conversion) : contenu());
    if (forme_ && !(conversion && dessinerFormeRastree(painter, *conversion)))
        dessinerForme(painter, conversion);
}

void Couche::dessinerForme(QPainter& painter, const QColorTransform* conversion) const
{
    // A copy of our own: painting a path caches data in it, and several
    // threads may paint the tree at once (the canvas renders in bands).
    QPainterPath chemin;
    chemin.addPath(forme_->chemin);
    chemin.setFillRule(Qt::WindingFill);
    Peintre peintre(painter);
    if (forme_->remplissage)
        peintre.qt().fillPath(chemin, convertie(*forme_->remplissage, conversion));
    if (forme_->trait) {
        StyleTrait trait = *forme_->trait;
        trait.couleur = convertie(trait.couleur, conversion);
        peintre.tracer(chemin, trait);
    }
}

bool Couche::dessinerFormeRastree(QPainter& painter, const QColorTransform& conversion) const
{
    const QTransform appareil = painter.deviceTransform();
    // A texture or gradient lies on the device, not on the path: it would not move with it.
    if (!formeDeplacee_ || appareil.type() > QTransform::TxScale || forme_->chemin.isEmpty()
        || (forme_->remplissage && forme_->remplissage->style() != Qt::SolidPattern))
        return false;
    const QPointF premier = forme_->chemin.elementAt(0);
    const QPointF surAppareil = appareil.map(premier);
    const QPointF entier(std::floor(surAppareil.x()), std::floor(surAppareil.y()));
    const QPointF phase = surAppareil - entier;
    const QTransform echelle(appareil.m11(), 0, 0, appareil.m22(), 0, 0);
    const QPainterPath relatif = forme_->chemin.translated(-premier);
    const auto proches = [](QPointF a, QPointF b) { return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) < 1e-6; };
    const FormeRastree* r = formeRastree_ ? &*formeRastree_ : nullptr;
    if (!r || r->echelle != echelle || !proches(r->phase, phase) || r->conversion != &conversion
        || r->remplissage != forme_->remplissage || r->trait != forme_->trait || !memesChemins(r->relatif, relatif)) {
        const QTransform placement = echelle * QTransform::fromTranslate(phase.x(), phase.y());
        const double debord = forme_->trait ? forme_->trait->largeur : 0;
        const QRect zone = placement.mapRect(relatif.controlPointRect().adjusted(-debord, -debord, debord, debord))
                               .toAlignedRect()
                               .adjusted(-2, -2, 2, 2);
        QImage image(zone.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHints(painter.renderHints());
            p.setTransform(placement * QTransform::fromTranslate(-zone.x(), -zone.y()));
            Couche copie;
            copie.forme_ = Forme{relatif, forme_->remplissage, forme_->trait};
            copie.dessinerForme(p, &conversion);
        }
        std::vector<QRect> morceaux = morceauxVisibles(image);
        formeRastree_ = FormeRastree{relatif,         echelle,
                                     phase,           &conversion,
                                     forme_->remplissage, forme_->trait,
                                     std::move(image), std::move(morceaux),
                                     QPointF(zone.topLeft())};
        r = &*formeRastree_;
    }
    // Pixel for pixel, whatever the window's scale. What the painter does
    // without a transform of its own is not always the identity on the
    // device: a widget inside a window paints into the window's buffer,
    // shifted to where it lies in it.
    formeRastree_->image.setDevicePixelRatio(painter.device()->devicePixelRatioF());
    painter.save();
    painter.resetTransform();
    const QTransform versLogique = painter.deviceTransform().inverted();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& morceau : r->morceaux)
        painter.drawImage(versLogique.map(entier + r->origine + morceau.topLeft()), r->image, morceau);
    painter.restore();
    return true;
}

const QImage& Couche::contenuConverti(const QColorTransform& conversion) const
{
    if (converti_.isNull() || cleConverti_ != contenu().cacheKey()) {
        converti_ = contenu().copy();
        converti_.applyColorTransform(conversion);
        cleConverti_ = contenu().cacheKey();
    }
    return converti_;
}

void Couche::dessinerContenu(QPainter& painter, const Rectangle& bornes, const QImage& contenu) const
{
    const QTransform t = painter.transform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() >= 0) {
        Peintre peintre(painter);
        peintre.interpolation(!filtreProche_);
        peintre.dessinerImage(contenu, bornes);
        return;
    }
    // Under the usual y-up view (a flip and a scale), the image goes to whole
    // device pixels, found with one rounding rule and drawn without edge
    // antialiasing, so that side by side nodes (tiles) at any zoom share their
    // edges exactly and nothing beneath shows between them. The part of the
    // image drawn follows the rounding, so nothing is stretched (but by a
    // 64th of a pixel where an edge falls on half a pixel, see below).
    const QRectF exact = t.mapRect(bornes.versQRectF());
    const auto arrondi = [](double v) { return std::floor(v + 0.5); };
    const QRectF cible(QPointF(arrondi(exact.left()), arrondi(exact.top())),
                       QPointF(arrondi(exact.right()), arrondi(exact.bottom())));
    if (cible.isEmpty())
        return;
    const EtatRendu etat(painter);
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (cible.size() == QSizeF(contenu.size())) {
        // One to one: a plain copy, placed on whole pixels.
        painter.drawImage(cible.topLeft(), contenu);
        return;
    }
    // Nearest applies to magnification only; a reduced image is always smoothed.
    const bool lisse = !filtreProche_ || contenu.width() > exact.width();
    const QImage image = reductionPour(contenu, bornes, t, painter.device()->devicePixelRatio());
    const double sx = pasFixe(image.width() / exact.width()), sy = pasFixe(image.height() / exact.height());
    const QRectF source((cible.left() - exact.left()) * sx, (cible.top() - exact.top()) * sy, cible.width() * sx,
                        cible.height() * sy);
    // Source pixels to device pixels: the source's corner on the target's.
    painter.setTransform(placement(source, cible));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, lisse);
    if (lisse) {
        // Where the rounding reaches past the exact frame, so does the source
        // past the image: QPainter draws only the part within it, over the
        // device pixels whose centres lie inside the frame. A frame's edge
        // on half a device pixel (at 12 %, the drawing's bottom row at some
        // positions of the view) then leaves the target's last row or
        // column unpainted, a line through which the sheet or what lies
        // beneath shows. There the part is stretched to just past that
        // centre; elsewhere the picture stays where the frame puts it.
        const QRectF dedans = source.intersected(QRectF(image.rect()));
        const QRectF couvert = painter.transform().mapRect(dedans);
        const QRectF etendu = couvrirCentres(couvert, cible);
        if (etendu != couvert)
            painter.setTransform(placement(dedans, etendu));
        // Still reduced by more than half (contents whose halved copies
        // cannot be made), the image is reduced along whole rows first. Not
        // on a device of its own scale (a widget under a desktop scale):
        // the target's pixels are not the device's, and reduced into them
        // first, the image would be enlarged again, blurred.
        if (image.width() > 2 * exact.width() && painter.device()->devicePixelRatio() == 1)
            dessinerReduite(painter, image, dedans, cible.toRect());
        else
            painter.drawImage(dedans, image, dedans);
    } else {
        // Scaled without smoothing, QPainter steps through the source from
        // the top of the clip, so that a row's pixels would depend on where
        // the area painted began (the canvas repaints parts of the view in
        // bands): as a brush, each row is taken from its own position.
        painter.fillRect(source, QBrush(image));
    }
}

QImage Couche::reductionPour(const QImage& contenu, const Rectangle& bornes, const QTransform& t, double ratio) const
{
    if (echelleFaite_ != echelleContenu_)
        return contenu;
    const int fois = foisReduite(contenu.size(), bornes, t.m11() * ratio, -t.m22() * ratio);
    return fois >= 1 ? reductions_.niveau(contenu, fois) : contenu;
}

std::function<void()> Couche::preparationReductions(double echelle) const
{
    struct Preparation {
        std::shared_ptr<const Couche> couche;
        QImage contenu;
        int fois;
    };
    std::vector<Preparation> preparations;
    const std::function<void(const Couche&)> parcourir = [&](const Couche& couche) {
        const QImage& contenu = couche.contenu();
        const int fois = contenu.isNull() ? 0 : foisReduite(contenu.size(), couche.cadre_, echelle, echelle);
        if (fois >= 1)
            preparations.push_back({couche.shared_from_this(), contenu, fois});
        for (const auto& enfant : couche.enfants_)
            parcourir(*enfant);
    };
    parcourir(*this);
    return [preparations = std::move(preparations)] {
        enParallele(int(preparations.size()), [&](int debut, int fin) {
            for (int i = debut; i < fin; ++i)
                preparations[i].couche->reductions_.niveau(preparations[i].contenu, preparations[i].fois);
        });
    };
}

QImage Couche::rendreEnImage(int largeur, int hauteur) const
{
    QImage image(std::max(largeur, 1), std::max(hauteur, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    painter.setTransform(QTransform(1, 0, 0, -1, 0, image.height()));
    rendre(painter, Rectangle(0, 0, image.width(), image.height()));
    return image;
}

Lot::Lot() { ++lotCourant.profondeur; }

Lot::~Lot()
{
    EtatLot& etat = lotCourant;
    if (--etat.profondeur > 0 || etat.notees == 0)
        return;
    // The observers may change nodes in turn: what they change is collected
    // in another list.
    std::vector<Sale> sales = std::move(etat.sales);
    const std::size_t notees = std::exchange(etat.notees, 0);
    if (!etat.libres.empty()) {
        etat.sales = std::move(etat.libres.back());
        etat.libres.pop_back();
    }
    for (std::size_t i = 0; i < notees; ++i) {
        auto observee = sales[i].observee.lock();
        if (observee && observee->observateur_)
            observee->observateur_(sales[i].rectangles);
    }
    for (std::size_t i = 0; i < notees; ++i) {
        sales[i].observee.reset();
        sales[i].rectangles.clear();
    }
    etat.libres.push_back(std::move(sales));
}

bool Lot::actif() { return lotCourant.profondeur > 0; }

void Lot::decalerNotes(const Couche& observee, double dx, double dy)
{
    EtatLot& etat = lotCourant;
    for (std::size_t i = 0; i < etat.notees; ++i)
        if (etat.sales[i].observee.lock().get() == &observee)
            for (Rectangle& r : etat.sales[i].rectangles)
                r = r.decale(dx, dy);
}

void Lot::noter(const std::shared_ptr<Couche>& observee, const Rectangle& sale)
{
    EtatLot& etat = lotCourant;
    for (std::size_t i = 0; i < etat.notees; ++i) {
        if (etat.sales[i].observee.lock() == observee) {
            etat.sales[i].rectangles.push_back(sale);
            return;
        }
    }
    if (etat.notees == etat.sales.size())
        etat.sales.emplace_back();
    Sale& nouvelle = etat.sales[etat.notees++];
    nouvelle.observee = observee;
    nouvelle.rectangles.push_back(sale);
}

}  // namespace moteur
