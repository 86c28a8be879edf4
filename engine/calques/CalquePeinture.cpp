#include "engine/calques/CalquePeinture.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/fichiers/LecteurPng.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"

namespace moteur {

namespace {

// Makes `image` the only owner of its pixels before they are written. A
// tile's pixels are shared with its display node and its undo records; the
// copy QImage would make on its own is a fresh allocation, slow to touch,
// where ours comes from the tile reserve.
void detacher(QImage& image)
{
    if (!image.isDetached())
        image = copieDetachee(image);
}

// The whole pixels of an image of `taille` that `zone` reaches, in its
// drawing (y-up) coordinates; empty when none.
QRect pixelsAtteints(const Rectangle& zone, QSize taille)
{
    if (zone.estVide())
        return {};
    const Rectangle s = zone.standard();
    const int x0 = std::max(0, int(std::floor(s.x))), x1 = std::min(taille.width(), int(std::ceil(s.x + s.largeur)));
    const int y0 = std::max(0, int(std::floor(s.y))), y1 = std::min(taille.height(), int(std::ceil(s.y + s.hauteur)));
    if (x0 >= x1 || y0 >= y1)
        return {};
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// The same pixels as memory rows and columns.
QRect pixelsDe(const Rectangle& zone, QSize taille)
{
    const QRect r = pixelsAtteints(zone, taille);
    return r.isEmpty() ? r : QRect(r.x(), taille.height() - r.y() - r.height(), r.width(), r.height());
}

// Makes `chemin` the curve from `de` to `a` with control point `c`, the
// cubic QPainterPath::quadTo makes of it, in the memory it has when it holds
// such a curve already: building the path anew for each segment costs as
// much as all the rest of the segment's bookkeeping.
void courbe(QPainterPath& chemin, QPointF de, QPointF c, QPointF a)
{
    const bool fini = std::isfinite(de.x()) && std::isfinite(de.y()) && std::isfinite(c.x()) && std::isfinite(c.y()) &&
                      std::isfinite(a.x()) && std::isfinite(a.y());
    if (!fini || chemin.elementCount() != 4 || !chemin.elementAt(1).isCurveTo() || (de == c && c == a)) {
        chemin.clear();
        chemin.moveTo(de);
        chemin.quadTo(c, a);
        return;
    }
    chemin.setElementPositionAt(0, de.x(), de.y());
    chemin.setElementPositionAt(1, (de.x() + 2 * c.x()) / 3, (de.y() + 2 * c.y()) / 3);
    chemin.setElementPositionAt(2, (a.x() + 2 * c.x()) / 3, (a.y() + 2 * c.y()) / 3);
    chemin.setElementPositionAt(3, a.x(), a.y());
}

// Whether two images of one size and format hold the same bytes in `pixels`.
bool memesPixels(const QImage& a, const QImage& b, const QRect& pixels)
{
    const int octets = a.depth() / 8;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        if (std::memcmp(a.constScanLine(y) + pixels.x() * octets, b.constScanLine(y) + pixels.x() * octets,
                        std::size_t(pixels.width() * octets)) != 0)
            return false;
    return true;
}

}  // namespace

CalquePeinture::CalquePeinture(const QUuid& id, std::int64_t largeur, std::int64_t hauteur)
    : id_(id), largeur_(std::max<std::int64_t>(largeur, 0)), hauteur_(std::max<std::int64_t>(hauteur, 0)),
      colonnes_(int((largeur_ + cote - 1) / cote))
{
}

std::shared_ptr<CalquePeinture> CalquePeinture::creer(const QUuid& id, std::int64_t largeur, std::int64_t hauteur,
                                                      const std::optional<QImage>& image)
{
    std::shared_ptr<CalquePeinture> calque(new CalquePeinture(id, largeur, hauteur));
    const int W = int(calque->largeur_), H = int(calque->hauteur_);
    if (W == 0 || H == 0)
        return calque;

    QImage source;
    if (image && !image->isNull()) {
        source = imageMoteur(*image);
        if (source.width() != W || source.height() != H)
            source = source.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const int colonnes = calque->colonnes_;
    calque->tuiles_.resize(std::size_t(calque->rangees()) * std::size_t(colonnes));
    // Rows of tiles are cut on every core: for a large picture the copy is
    // most of the time taken by opening a document.
    enParallele(calque->rangees(), [&](int debut, int fin) {
        for (int r = debut; r < fin; ++r) {
            for (int c = 0; c < colonnes; ++c) {
                const int x = c * cote, y = r * cote;
                const int w = std::min(cote, W - x), h = std::min(cote, H - y);
                Tuile& tuile = calque->tuiles_[std::size_t(r) * std::size_t(colonnes) + std::size_t(c)];
                tuile.rect = Rectangle(x, y, w, h);
                tuile.ctx = source.isNull() ? contexteBitmap(w, h) : extraire(source, x, y, w, h);
                if (source.isNull())
                    tuile.cleVierge = tuile.ctx.cacheKey();
            }
        }
    }, 2);
    return calque;
}

std::shared_ptr<CalquePeinture> CalquePeinture::vierge(const QUuid& id, std::int64_t largeur, std::int64_t hauteur)
{
    std::shared_ptr<CalquePeinture> calque(new CalquePeinture(id, largeur, hauteur));
    if (calque->largeur_ == 0 || calque->hauteur_ == 0)
        return calque;
    calque->tuiles_.resize(std::size_t(calque->rangees()) * std::size_t(calque->colonnes_));
    // Inner tiles, the right and top edges and the corner: four sizes at most.
    // A tile's pixels shared so are copied before any write, as they are
    // when shared with an undo record or the display.
    std::vector<QImage> vierges;
    for (std::size_t i = 0; i < calque->tuiles_.size(); ++i) {
        Tuile& tuile = calque->tuiles_[i];
        const int x = int(i % std::size_t(calque->colonnes_)) * cote, y = int(i / std::size_t(calque->colonnes_)) * cote;
        tuile.rect = Rectangle(x, y, std::min<std::int64_t>(cote, calque->largeur_ - x),
                               std::min<std::int64_t>(cote, calque->hauteur_ - y));
        const QSize taille(int(tuile.rect.largeur), int(tuile.rect.hauteur));
        auto v = std::find_if(vierges.begin(), vierges.end(), [&](const QImage& image) { return image.size() == taille; });
        if (v == vierges.end())
            v = vierges.insert(vierges.end(), contexteBitmap(taille.width(), taille.height()));
        tuile.ctx = *v;
        tuile.cleVierge = tuile.ctx.cacheKey();
    }
    return calque;
}

CalquePeinture::Chargement::Chargement(const QUuid& id, std::int64_t largeur, std::int64_t hauteur)
    : calque_(new CalquePeinture(id, largeur, hauteur))
{
    calque_->tuiles_.resize(std::size_t(calque_->rangees()) * std::size_t(calque_->colonnes_));
}

void CalquePeinture::Chargement::ligne(int ligne, const uchar* rgba)
{
    CalquePeinture& c = *calque_;
    const int W = int(c.largeur_), H = int(c.hauteur_);
    // File rows run top down, drawing rows bottom up; so do a tile's rows.
    const int y = H - 1 - ligne;
    const int rangee = y / cote, bas = rangee * cote, h = std::min(cote, H - bas);
    Tuile* tuiles = &c.tuiles_[std::size_t(rangee) * std::size_t(c.colonnes_)];
    if (y == bas + h - 1) {
        // Every pixel of the band is written below before anything reads it.
        for (int col = 0; col < c.colonnes_; ++col) {
            const int x = col * cote, w = std::min(cote, W - x);
            tuiles[col].rect = Rectangle(x, bas, w, h);
            tuiles[col].ctx = rasterAEcrire(w, h, formatMoteur);
            tuiles[col].ctx.setColorSpace(espaceTravail());
        }
    }
    for (int col = 0; col < c.colonnes_; ++col) {
        QImage& tuile = tuiles[col].ctx;
        depuisRgba(rgba + std::size_t(col) * cote * 4, tuile.width(), tuile.scanLine(h - 1 - (y - bas)));
    }
}

std::shared_ptr<CalquePeinture> CalquePeinture::copie()
{
    std::lock_guard verrou(verrou_);
    fondreEnAttente();
    std::shared_ptr<CalquePeinture> copie(new CalquePeinture(id_, largeur_, hauteur_));
    copie->tuiles_.resize(tuiles_.size());
    for (std::size_t i = 0; i < tuiles_.size(); ++i) {
        copie->tuiles_[i].ctx = tuiles_[i].pixels();
        copie->tuiles_[i].rect = tuiles_[i].rect;
    }
    copie->nom_ = nom_;
    copie->opacite_ = opacite_;
    copie->visible_ = visible_;
    copie->illisibles_ = illisibles_;
    return copie;
}

void CalquePeinture::setOpacite(double opacite)
{
    opacite_ = opacite;
    if (calque_)
        calque_->setOpacite(float(opacite));
}

void CalquePeinture::setVisible(bool visible)
{
    visible_ = visible;
    if (calque_)
        calque_->setCachee(!visible);
}

const std::shared_ptr<Couche>& CalquePeinture::calque()
{
    if (calque_)
        return calque_;
    std::lock_guard verrou(verrou_);
    const Rectangle bornes(0, 0, double(largeur_), double(hauteur_));
    auto racine = Couche::creer();
    racine->setCadre(bornes);
    racine->setOpacite(float(opacite_));
    racine->setCachee(!visible_);
    calqueImage_ = Couche::creer();
    calqueTraits_ = Couche::creer();
    for (const auto& sous : {calqueImage_, calqueTraits_}) {
        sous->setCadre(bornes);
        racine->ajouter(sous);
    }
    for (auto& tuile : tuiles_) {
        tuile.calque = Couche::creer();
        tuile.calque->setCadre(tuile.rect);
        tuile.calque->setFiltreProche(true);
        afficher(tuile);
        calqueImage_->ajouter(tuile.calque);
    }
    calque_ = racine;
    return calque_;
}

const std::shared_ptr<Couche>& CalquePeinture::calqueTuiles()
{
    calque();
    return calqueImage_;
}

const std::shared_ptr<Couche>& CalquePeinture::calqueTraits()
{
    calque();
    return calqueTraits_;
}

void CalquePeinture::afficher(Tuile& tuile)
{
    if (!tuile.calque)
        return;
    if (tuile.gommee)
        tuile.calque->setContenuVivant(tuile.gommee);
    else
        tuile.calque->setContenu(tuile.ctx);
    if (tuile.vierge())
        tuile.calque->savoirTransparent();
}

void CalquePeinture::afficherPareil(Tuile& tuile)
{
    if (!tuile.calque)
        return;
    if (tuile.gommee)
        tuile.calque->setContenuVivant(tuile.gommee, Rectangle::nul());
    else
        tuile.calque->setContenu(tuile.ctx, Rectangle::nul());
}

std::vector<int> CalquePeinture::indicesTuiles(const Rectangle& dans) const
{
    std::vector<int> indices;
    indicesTuiles(dans, indices);
    return indices;
}

void CalquePeinture::indicesTuiles(const Rectangle& dans, std::vector<int>& indices) const
{
    indices.clear();
    const Rectangle r = dans.intersection(Rectangle(0, 0, double(largeur_), double(hauteur_)));
    if (r.estVide())
        return;
    const auto colonne = [](double v) { return int(std::trunc(v)) / cote; };
    const int c0 = std::max(0, colonne(r.minX()));
    const int c1 = std::min(colonnes_ - 1, colonne(r.maxX()));
    const int r0 = std::max(0, colonne(r.minY()));
    const int r1 = std::min(rangees() - 1, colonne(r.maxY()));
    indices.reserve(std::size_t(r1 - r0 + 1) * std::size_t(c1 - c0 + 1));
    for (int rang = r0; rang <= r1; ++rang)
        for (int c = c0; c <= c1; ++c)
            indices.push_back(rang * colonnes_ + c);
}

RetouchePtr CalquePeinture::poser(const QImage& image, const Rectangle& zone, ModeFusion mode)
{
    Lot lot;
    std::lock_guard verrou(verrou_);
    fermerPeintres();
    fondreEnAttente();
    illisibles_.reset();
    auto retouche = Retouche::creer();
    const QImage source = imageMoteur(image);
    // Pixels landing one to one on the tiles' need no smoothing; without it
    // Qt blends them directly instead of sampling them a few rows at a time
    // on its worker threads, which for a tile costs more to wake than the
    // blend takes. The bytes are the same.
    const bool unAUn = source.width() == largeur_ && source.height() == hauteur_;
    for (int i : indicesTuiles(zone.agrandi(1, 1))) {
        Tuile& tuile = tuiles_[std::size_t(i)];
        QImage& pixels = tuile.pixels();
        retouche->noter(i, pixels);
        detacher(pixels);
        {
            Peintre peintre(pixels);
            peintre.fusion(mode);
            peintre.interpolation(!unAUn);
            peintre.dessinerImage(source, Rectangle(-tuile.rect.x, -tuile.rect.y, double(largeur_), double(hauteur_)));
        }
        afficher(tuile);
    }
    return retouche;
}

RetouchePtr CalquePeinture::restaurer(const Retouche& retouche)
{
    Lot lot;
    std::lock_guard verrou(verrou_);
    fermerPeintres();
    // Merging first also completes a brush record that is still filling.
    fondreEnAttente();
    illisibles_.reset();
    auto inverse = Retouche::creer();
    for (const auto& [i, image] : retouche.images()) {
        Tuile& tuile = tuiles_[std::size_t(i)];
        inverse->noter(i, tuile.pixels());
        // Copying replaces every pixel, transparency included: share the image.
        tuile.pixels() = imageMoteur(image);
        afficher(tuile);
    }
    return inverse;
}

QImage CalquePeinture::image()
{
    std::lock_guard verrou(verrou_);
    fondreEnAttente();
    QImage resultat = contexteBitmap(largeur_, hauteur_);
    for (const auto& tuile : tuiles_)
        copierDans(resultat, tuile.pixels(), int(tuile.rect.x), int(tuile.rect.y));
    return resultat;
}

std::vector<CalquePeinture::Morceau> CalquePeinture::morceaux()
{
    std::lock_guard verrou(verrou_);
    fondreEnAttente();
    std::vector<Morceau> morceaux;
    morceaux.reserve(tuiles_.size());
    for (const auto& tuile : tuiles_)
        morceaux.push_back({tuile.pixels(), tuile.rect});
    return morceaux;
}

std::optional<Teinte> CalquePeinture::couleur(QPointF point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    const double tx = std::trunc(point.x()), ty = std::trunc(point.y());
    if (tx < 0 || ty < 0 || tx >= double(largeur_) || ty >= double(hauteur_))
        return std::nullopt;
    std::lock_guard verrou(verrou_);
    fondreEnAttente();
    const int x = int(tx), y = int(ty);
    const Tuile& tuile = tuiles_[std::size_t((y / cote) * colonnes_ + x / cote)];
    return couleurDe(lirePixel(tuile.pixels(), x - int(tuile.rect.x), y - int(tuile.rect.y)));
}

// ---- Strokes -------------------------------------------------------------

void CalquePeinture::debutTrait(QPointF point, double pression, const Pinceau& pinceau)
{
    std::lock_guard verrou(verrou_);
    illisibles_.reset();
    fermerPeintres();
    pinceau_ = pinceau;
    // The brush colour is Display P3 already; its alpha gives way to the
    // stroke opacity, applied once to the whole stroke.
    couleurOpaque_ = Teinte{pinceau.couleur.r, pinceau.couleur.v, pinceau.couleur.b, 1}.versQColor();
    points_ = {point};
    pressions_ = {pression};
    tuilesDuTrait_.clear();
    peindreSegment(point, point, pinceau_.taille * pression, nullptr);
    dernierBout_ = point;
}

void CalquePeinture::ajouterAuTrait(QPointF point, double pression)
{
    std::lock_guard verrou(verrou_);
    if (points_.empty())
        return;
    const QPointF precedent = points_.back();
    if (std::hypot(point.x() - precedent.x(), point.y() - precedent.y()) < 0.5)
        return;
    const double pressionPrecedente = pressions_.back();
    points_.push_back(point);
    pressions_.push_back(pression);

    // The curve runs through the midpoints of successive points, each point
    // being the control point of the curve around it.
    const QPointF milieu = (precedent + point) / 2;
    if (points_.size() == 2) {
        chemin_.clear();
        chemin_.moveTo(dernierBout_);
        chemin_.lineTo(milieu);
    } else {
        courbe(chemin_, dernierBout_, precedent, milieu);
    }
    peindreSegment(dernierBout_, milieu, (pression + pressionPrecedente) * pinceau_.taille * 0.5, &chemin_);
    dernierBout_ = milieu;
}

RetouchePtr CalquePeinture::finTrait()
{
    std::lock_guard verrou(verrou_);
    if (points_.empty())
        return nullptr;
    if (points_.size() > 1) {
        chemin_.clear();
        chemin_.moveTo(dernierBout_);
        chemin_.lineTo(points_.back());
        peindreSegment(dernierBout_, points_.back(), pinceau_.taille * pressions_.back(), &chemin_);
    }
    fermerPeintres();
    auto retouche = Retouche::creer();
    std::size_t touchees;
    if (pinceau_.gomme) {
        Lot lot;
        for (int i : tuilesDuTrait_)
            finirGomme(i, *retouche);
        touchees = retouche->images().size();
    } else {
        for (int i : tuilesDuTrait_) {
            if (aFondre_.count(i) == 0) {
                aFondre_[i] = {pinceau_.opacite, retouche};
                ordreFonte_.push_back(i);
            }
        }
        programmerFonte();
        touchees = tuilesDuTrait_.size();
    }
    points_.clear();
    pressions_.clear();
    tuilesDuTrait_.clear();
    return touchees ? retouche : nullptr;
}

void CalquePeinture::peindreSegment(QPointF de, QPointF a, double largeur, const QPainterPath* chemin)
{
    const double w = std::max(largeur, 1.0);  // no stroke is thinner than a pixel
    Rectangle zone = Rectangle::entre(de, a);
    if (chemin)
        zone = zone.reunion(Rectangle::depuis(chemin->boundingRect()));
    zone = zone.agrandi(w / 2 + 2, w / 2 + 2);

    // The eraser copies transparency, which scales each pixel by one minus
    // the coverage exactly as removing an opaque colour does, byte for byte;
    // but Qt copies a solid colour inline, where it would hand the removal of
    // every few rows to its worker threads, which costs more to wake than a
    // segment takes to draw.
    const QColor couleur = pinceau_.gomme ? QColor(Qt::transparent) : couleurOpaque_;
    const auto peindre = [&](Peintre& peintre) {
        if (chemin) {
            StyleTrait style;
            style.couleur = couleur;
            style.largeur = w;
            style.bouts = Qt::RoundCap;
            style.jonctions = Qt::RoundJoin;
            peintre.tracer(*chemin, style);
        } else {
            peintre.remplirEllipse(Rectangle(de.x() - w / 2, de.y() - w / 2, w, w), couleur);
        }
    };
    Lot lot;
    std::vector<int>& indices = indicesSegment_;
    tuilesSousSegment(zone, de, w, chemin, indices);
    for (int i : indices)
        preparerTuile(i);
    // A segment across tiles is stroked once for all of them when its pixels
    // fit in the window: stroking it for each tile costs nearly as much per
    // tile as for the whole segment.
    const QRect pixels = pixelsAtteints(zone, QSize(int(largeur_), int(hauteur_)));
    if (indices.size() == 1) {
        peindre(peintreDuTrait(indices.front()));
    } else if (indices.size() > 1 && pixels.width() <= cote && pixels.height() <= cote) {
        peindre(ouvrirFenetre(indices, pixels));
        rendreFenetre(indices, pixels);
    } else {
        for (int i : indices)
            peindre(peintreDuTrait(i));
    }
    for (int i : indices) {
        // Both buffers are read in place by their node: only the segment's
        // area needs drawing again.
        Tuile& tuile = tuiles_[std::size_t(i)];
        const Rectangle local = zone.decale(-tuile.rect.x, -tuile.rect.y);
        if (!pinceau_.gomme)
            tuile.zoneTrait = tuile.zoneTrait.reunion(local);
        if (Couche* noeud = pinceau_.gomme ? tuile.calque.get() : tuile.calqueTrait.get())
            noeud->contenuChange(local);
    }
}

// The buffer the stroke paints on tile `index` (ready for it), the only
// owner of its pixels.
QImage& CalquePeinture::tamponDuTrait(int index)
{
    Tuile& tuile = tuiles_[std::size_t(index)];
    QImage& tampon = pinceau_.gomme ? *tuile.gommee : *tuile.trait;
    // A reader may hold the erased pixels since the stroke's last segment
    // there. While a painter is open on an image a copy of it is a copy of
    // its pixels, so one that has a painter has nothing to detach.
    detacher(tampon);
    return tampon;
}

// The stroke's painter on the buffer of tile `index` (ready for it), in layer
// pixels, opened on its first segment there.
Peintre& CalquePeinture::peintreDuTrait(int index)
{
    QImage& tampon = tamponDuTrait(index);
    std::unique_ptr<Peintre>& peintre = peintres_[index];
    if (peintre) {
        // Writing through bits() gives the buffer a new cache key, as
        // opening a painter does, by which the display knows it changed.
        tampon.bits();
        return *peintre;
    }
    const Rectangle& rect = tuiles_[std::size_t(index)].rect;
    peintre = std::make_unique<Peintre>(tampon);
    peintre->translater(-rect.x, -rect.y);
    if (pinceau_.gomme)
        peintre->fusion(ModeFusion::copie);
    return *peintre;
}

// The window's painter, in layer pixels, over a copy of what the buffers of
// the tiles `indices` hold in `pixels` (at most a tile's size).
Peintre& CalquePeinture::ouvrirFenetre(const std::vector<int>& indices, const QRect& pixels)
{
    if (!peintreFenetre_) {
        fenetre_ = contexteBitmap(cote, cote);
        peintreFenetre_ = std::make_unique<Peintre>(fenetre_);
        if (pinceau_.gomme)
            peintreFenetre_->fusion(ModeFusion::copie);
    }
    const QRect utile(0, 0, pixels.width(), pixels.height());
    for (int i : indices) {
        const Tuile& tuile = tuiles_[std::size_t(i)];
        const QImage& tampon = pinceau_.gomme ? *tuile.gommee : *tuile.trait;
        copierDans(fenetre_, tampon, int(tuile.rect.x) - pixels.x(), int(tuile.rect.y) - pixels.y(), utile);
    }
    peintreFenetre_->placer(-pixels.x(), -pixels.y());
    return *peintreFenetre_;
}

// Copies the window's `pixels` back into the buffers of the tiles `indices`.
void CalquePeinture::rendreFenetre(const std::vector<int>& indices, const QRect& pixels)
{
    for (int i : indices) {
        const Rectangle& rect = tuiles_[std::size_t(i)].rect;
        const int x = pixels.x() - int(rect.x), y = pixels.y() - int(rect.y);
        copierDans(tamponDuTrait(i), fenetre_, x, y, QRect(x, y, pixels.width(), pixels.height()));
    }
}

// Ends the stroke's painters and lets its window go, before their buffers are merged, replaced,
// swapped in or painted by anything else.
void CalquePeinture::fermerPeintres()
{
    peintres_.clear();
    peintreFenetre_.reset();
    fenetre_ = QImage();
}

namespace {

// The distance from `p` to the rectangle `r` (0 inside it).
double distanceAuRectangle(QPointF p, const QRectF& r)
{
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// The distance from `p` to the line segment from `a` to `b`.
double distanceAuSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double carre = QPointF::dotProduct(ab, ab);
    const double t = carre > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / carre, 0.0, 1.0) : 0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// Whether the segment from `a` to `b` meets the rectangle `r` (Liang-Barsky).
bool segmentCoupe(QPointF a, QPointF b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const QPointF d = b - a;
    const auto borne = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    return borne(-d.x(), a.x() - r.left()) && borne(d.x(), r.right() - a.x()) && borne(-d.y(), a.y() - r.top()) &&
           borne(d.y(), r.bottom() - a.y());
}

// The distance from the line segment from `a` to `b` to the rectangle `r`.
double distanceSegmentRectangle(QPointF a, QPointF b, const QRectF& r)
{
    if (segmentCoupe(a, b, r))
        return 0;
    return std::min({distanceAuRectangle(a, r), distanceAuRectangle(b, r), distanceAuSegment(r.topLeft(), a, b),
                     distanceAuSegment(r.topRight(), a, b), distanceAuSegment(r.bottomLeft(), a, b),
                     distanceAuSegment(r.bottomRight(), a, b)});
}

// Cuts the path into straight pieces, their ends into `points`, and returns
// how far at most the curve strays from them: each curve is cut into as many
// equal steps as keep it within a quarter of a pixel (a cubic strays at most
// 3/4 of its largest second difference over the square of the number of
// steps), 64 at most.
double aplatir(const QPainterPath& chemin, std::vector<QPointF>& points)
{
    points.clear();
    double ecart = 0;
    for (int i = 0; i < chemin.elementCount(); ++i) {
        const QPainterPath::Element e = chemin.elementAt(i);
        if (e.isCurveTo() && i + 2 < chemin.elementCount() && !points.empty()) {
            const QPointF p0 = points.back(), p1 = e, p2 = chemin.elementAt(i + 1), p3 = chemin.elementAt(i + 2);
            const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
            const double courbure = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
            const int pas = std::clamp(int(std::ceil(std::sqrt(courbure * 3))), 1, 64);
            ecart = std::max(ecart, courbure * 0.75 / (pas * pas));
            for (int k = 1; k <= pas; ++k) {
                const double t = double(k) / pas, u = 1 - t;
                points.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
            }
            i += 2;
        } else {
            points.push_back(e);
        }
    }
    return ecart;
}

}  // namespace

// The tiles of `zone` that the segment's outline comes within half a pixel
// of: a long diagonal segment's box takes in tiles it never crosses, which
// would otherwise each get a stroke buffer and be painted for nothing. The
// distance is measured from the curve cut into straight pieces, allowed the
// pieces' stray, so that no tile the outline reaches is left out; a tile
// taken in that the paint then leaves as it was keeps out of the record when
// it merges. Measured, not stroked: this runs for every segment.
void CalquePeinture::tuilesSousSegment(const Rectangle& zone, QPointF de, double largeur, const QPainterPath* chemin,
                                       std::vector<int>& indices)
{
    indicesTuiles(zone, indices);
    if (indices.size() <= 1)
        return;
    std::vector<QPointF>& ligne = ligneSegment_;
    double ecart = 0;
    if (chemin)
        ecart = aplatir(*chemin, ligne);
    else
        ligne.assign(1, de);
    if (ligne.size() == 1)
        ligne.push_back(ligne.front());
    const double portee = largeur / 2 + 0.5 + ecart;
    std::erase_if(indices, [&](int i) {
        const QRectF tuile = tuiles_[std::size_t(i)].rect.versQRectF();
        for (std::size_t k = 1; k < ligne.size(); ++k)
            if (distanceSegmentRectangle(ligne[k - 1], ligne[k], tuile) <= portee)
                return false;
        return true;
    });
}

// Gets tile `index` ready for the current stroke: an earlier stroke still
// waiting there merges first, the eraser gets a private copy of the tile
// (shown in its place), the brush a stroke buffer (shown above the tile).
// Either is the one copy of the stroke: its segments then write in place.
void CalquePeinture::preparerTuile(int index)
{
    if (!tuilesDuTrait_.insert(index).second)
        return;  // ready since an earlier segment of the stroke
    if (aFondre_.count(index))
        fondre(index, true);
    Tuile& tuile = tuiles_[std::size_t(index)];
    if (pinceau_.gomme) {
        if (!tuile.gommee) {
            tuile.gommee = std::make_shared<QImage>(copieDetachee(tuile.ctx));
            afficherPareil(tuile);
        }
    } else if (!tuile.trait) {
        tuile.trait = std::make_shared<QImage>(contexteBitmap(tuile.ctx.width(), tuile.ctx.height()));
        tuile.zoneTrait = Rectangle::nul();
        if (tuile.calqueTrait) {
            // Left by a merge made off the main thread whose refresh has not run.
            afficher(tuile);
            oublierCalqueTrait(tuile);
        }
        if (calque_) {
            tuile.calqueTrait = Couche::creer();
            tuile.calqueTrait->setCadre(tuile.rect);
            tuile.calqueTrait->setFiltreProche(true);
            tuile.calqueTrait->setOpacite(pinceau_.opacite);
            tuile.calqueTrait->setContenuVivant(tuile.trait);
            tuile.calqueTrait->savoirTransparent();
            calqueTraits_->ajouter(tuile.calqueTrait);  // still transparent: nothing to show yet
        }
    }
}

// The erased copy becomes the tile; the record keeps the tile from before.
void CalquePeinture::finirGomme(int index, Retouche& retouche)
{
    Tuile& tuile = tuiles_[std::size_t(index)];
    if (*tuile.gommee != tuile.ctx) {  // the eraser may have passed over nothing but transparency
        retouche.noter(index, tuile.ctx);
        tuile.ctx = std::move(*tuile.gommee);
    }
    tuile.gommee.reset();
    afficherPareil(tuile);
}

void CalquePeinture::oublierCalqueTrait(Tuile& tuile)
{
    if (tuile.calqueTrait) {
        tuile.calqueTrait->retirerDuParent();
        tuile.calqueTrait.reset();
    }
}

void CalquePeinture::fondre(int index, bool majCalque)
{
    const auto entree = aFondre_.find(index);
    if (entree == aFondre_.end())
        return;
    const EnAttente attente = entree->second;
    aFondre_.erase(entree);
    // An index is queued once: found at the front in the usual case.
    ordreFonte_.erase(std::find(ordreFonte_.begin(), ordreFonte_.end(), index));

    Tuile& tuile = tuiles_[std::size_t(index)];
    if (!tuile.trait)
        return;
    const QImage avant = tuile.ctx;
    const bool notee = !attente.retouche->contient(index);
    if (notee)
        attente.retouche->noter(index, avant);
    detacher(tuile.ctx);
    // The buffer is transparent outside the area its stroke painted: only
    // that area is blended, and compared below.
    const QRect peints = pixelsDe(tuile.zoneTrait, tuile.ctx.size());
    {
        Peintre peintre(tuile.ctx);
        peintre.alpha(attente.opacite);
        peintre.interpolation(false);  // one to one: see poser()
        peintre.dessinerPixels(*tuile.trait, peints);
    }
    // A stroke that only grazed the tile (the faint rim of its edge rounded
    // away) left its pixels as they were: the tile keeps its former buffer,
    // and the record does not keep it, a step holding only what it changed.
    if (notee && memesPixels(tuile.ctx, avant, peints)) {
        tuile.ctx = avant;
        attente.retouche->oublier(index);
    }
    if (majCalque)
        montrerFonte(tuile);
    tuile.trait.reset();
}

// The merged tile takes the place of the tile under its stroke node: they
// look the same but for rounding where the stroke painted, and only there
// is the display told to draw again.
void CalquePeinture::montrerFonte(Tuile& tuile)
{
    if (tuile.calque)
        tuile.calque->setContenu(tuile.ctx, tuile.zoneTrait);
    if (tuile.calqueTrait) {
        tuile.calqueTrait->retirerDuParent(tuile.zoneTrait);
        tuile.calqueTrait.reset();
    }
}

void CalquePeinture::programmerFonte()
{
    if (fonteProgrammee_ || ordreFonte_.empty())
        return;
    fonteProgrammee_ = true;
    std::weak_ptr<CalquePeinture> faible = weak_from_this();
    filePrincipale().poster([faible] {
        if (auto calque = faible.lock())
            calque->fondreUnPeu();
    });
}

void CalquePeinture::fondreUnPeu()
{
    // Slices of at most 4 ms keep the interface responsive while finished
    // strokes merge.
    Lot lot;
    std::lock_guard verrou(verrou_);
    fonteProgrammee_ = false;
    const FilePrincipale& file = filePrincipale();
    const double debut = file.maintenant();
    while (!ordreFonte_.empty()) {
        if (file.maintenant() - debut >= 0.004)
            break;
        fondre(ordreFonte_.front(), true);
    }
    programmerFonte();
}

void CalquePeinture::toutFondre()
{
    std::lock_guard verrou(verrou_);
    fondreEnAttente();
}

void CalquePeinture::fondreEnAttente()
{
    if (ordreFonte_.empty())
        return;
    if (filePrincipale().estPrincipal()) {
        Lot lot;
        while (!ordreFonte_.empty())
            fondre(ordreFonte_.front(), true);
        return;
    }
    // Off the main thread the display tree is not ours to touch: merge the
    // pixels here and let the main queue refresh the tree. Until then the
    // tree still shows the tile with the stroke above it, which looks the same.
    std::vector<int> fondues;
    while (!ordreFonte_.empty()) {
        fondues.push_back(ordreFonte_.front());
        fondre(ordreFonte_.front(), false);
    }
    std::weak_ptr<CalquePeinture> faible = weak_from_this();
    filePrincipale().poster([faible, fondues = std::move(fondues)] {
        auto calque = faible.lock();
        if (!calque)
            return;
        Lot lot;
        std::lock_guard verrou(calque->verrou_);
        for (int i : fondues) {
            Tuile& tuile = calque->tuiles_[std::size_t(i)];
            calque->afficher(tuile);
            if (!tuile.trait)  // a newer stroke may own the node by now
                calque->oublierCalqueTrait(tuile);
        }
    });
}

}  // namespace moteur
