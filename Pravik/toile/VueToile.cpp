#include "toile/VueToile.h"

#include <QColorSpace>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Tokens.h"
#include "annulation/Annulations.h"
#include "outils/Atelier.h"
#include "plateforme/Parallele.h"
#include "raster/Raster.h"
#include "toile/ConversionEcran.h"

namespace pravik {

using moteur::Couche;
using moteur::Rectangle;

namespace {

// The sheet's border: black at alpha 0.14.
const QColor bordPapier(0, 0, 0, 36);

// A 2c by 2c checker tile in screen pixels (c = 8): white with the squares
// (0, 0) and (c, c) in grey 0.8.
QImage damier()
{
    constexpr int c = 8;
    QImage motif(2 * c, 2 * c, moteur::formatMoteur);
    motif.fill(Qt::white);
    QPainter p(&motif);
    const QColor gris = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
    p.fillRect(0, 0, c, c, gris);
    p.fillRect(c, c, c, c, gris);
    return motif;
}

// Qt hands a blend of more than about 96 rows to its thread pool, whose
// wake-ups cost more than such work on a busy machine: the canvas paints and
// copies at most this many rows at a time.
constexpr int rangeesParBande = 64;

// From the drawing's space (Display P3) to the screen's (sRGB).
const QColorTransform& versEcranSrgb()
{
    static const QColorTransform transformation =
        moteur::espaceTravail().transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
    return transformation;
}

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
void versSrgb(QImage& image, const QRect& zone)
{
    static const ConversionEcran conversion(versEcranSrgb());
    conversion.convertir(image, zone);
}

}  // namespace

VueToile::VueToile(moteur::Pravik& pravik, Atelier& atelier, QWidget* parent)
    : QWidget(parent), pravik_(pravik), atelier_(atelier)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    minuteurTrame_.setSingleShot(true);
    connect(&minuteurTrame_, &QTimer::timeout, this, &VueToile::montrerTrame);
    minuteurPinceau_.setSingleShot(true);
    minuteurPinceau_.setInterval(0);
    connect(&minuteurPinceau_, &QTimer::timeout, this, &VueToile::preparerPinceau);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // the cursor follows what lies under the pointer
    setAcceptDrops(true);
    const auto& a = Tokens::brand().accent;
    accent_ = moteur::Teinte::depuis(QColor::fromRgbF(float(a.r), float(a.g), float(a.b))).versQColor();
    setFondAutour(Qt::lightGray);
    creerArbre();
    connect(&minuteurFourmis_, &QTimer::timeout, this, &VueToile::avancerFourmis);
    mettreAJourPapier();
    synchroniserCalques();
    atelier_.definirVue(this);
    installerCurseurs();
    // The ring shows the brush as the settings column sizes it.
    connect(&atelier_, &Atelier::taillePinceauChanged, this, &VueToile::installerCurseurs);
}

VueToile::~VueToile()
{
    garderChaquePosition(false);
    // The steps registered here call back into this canvas: they go with it.
    if (annulations_)
        annulations_->retirer(this);
    if (calquePeint_)
        for (const auto& noeud : {calquePeint_->calque(), calquePeint_->calqueTraits()})
            noeud->setObservateur({});
}

void VueToile::creerArbre()
{
    racine_ = Couche::creer();
    const Rectangle bornes(0, 0, double(pravik_.largeur()), double(pravik_.hauteur()));
    racine_->setCadre(bornes);
    for (auto* couche : {&papier_, &contenu_, &apercu_, &contourSelection_, &poignees_, &fourmisBlanches_,
                         &fourmisNoires_}) {
        *couche = Couche::creer();
        (*couche)->setCadre(bornes);
        racine_->ajouter(*couche);
    }
    const auto forme = [](std::optional<QColor> remplissage, QColor trait) {
        moteur::StyleTrait style;
        style.couleur = trait;
        return Couche::Forme{QPainterPath(), remplissage ? std::optional<QBrush>(*remplissage) : std::nullopt, style};
    };
    fourmisBlanches_->setForme(forme(std::nullopt, Qt::white));
    fourmisNoires_->setForme(forme(std::nullopt, Qt::black));
    contourSelection_->setForme(forme(std::nullopt, accent_));
    poignees_->setForme(forme(QColor(Qt::white), accent_));
    // The sheet and the elements are rendered once into the display image;
    // the overlays above them are drawn over it at every paint.
    racine_->setObservateur(
        [this](const std::vector<Rectangle>& sales) { signalerSale(sales, Provenance::surcouches); });
    for (const auto& couche : {papier_, contenu_})
        couche->setObservateur(
            [this](const std::vector<Rectangle>& sales) { signalerSale(sales, Provenance::elements); });
}

double VueToile::unite() const { return 1 / std::max(zoom_, 0.01); }

void VueToile::setZoom(double zoom)
{
    if (std::abs(zoom - zoom_) <= 0.0001)
        return;
    zoom_ = zoom;
    atelier_.setZoom(zoom);
    mettreAJourPapier();
    mettreAJourSelection();
    styleFourmis();  // one screen point wide, 4-point dashes
    installerCurseurs();  // the ring follows the zoom
    programmerNettete();
}

void VueToile::mettreAJourPapier()
{
    const double u = unite();
    const Rectangle cadre = papier_->cadre();
    moteur::StyleTrait bord;
    bord.couleur = bordPapier;
    bord.largeur = u;
    QPainterPath chemin;
    chemin.addRect(QRectF(u / 2, u / 2, cadre.largeur - u, cadre.hauteur - u));
    std::optional<QBrush> remplissage;
    if (pravik_.fond == moteur::Fond::transparent) {
        // Squares of 8 screen points at any zoom.
        static const QImage motif = damier();
        QBrush brosse(motif);
        brosse.setTransform(QTransform::fromScale(u, u));
        remplissage = brosse;
        papier_->setFond(std::nullopt);
    } else {
        papier_->setFond(QColor(Qt::white));
    }
    papier_->setForme(Couche::Forme{chemin, remplissage, bord});
}

void VueToile::adapterTaille()
{
    definirMasque(std::nullopt);  // a change of size or content drops the zone
    const Rectangle bornes(0, 0, double(pravik_.largeur()), double(pravik_.hauteur()));
    {
        moteur::Lot lot;
        racine_->setCadre(bornes);
        for (const auto& couche : racine_->enfants())
            couche->setCadre(bornes);
    }
    mettreAJourPapier();
    rafraichirEffets();
    synchroniserCalques();
    toutRepeindre();
    emit tailleChangee();
    appelerSurModification();
}

void VueToile::appelerSurModification()
{
    ++generation_;
    if (surModification)
        surModification();
}

// --- Display.

void VueToile::setFondAutour(const QColor& couleur)
{
    fondAutour_ = moteur::Teinte::depuis(couleur).versQColor();
    toutRepeindre();
}

void VueToile::placer(QPointF origine, double grossissement)
{
    if (origine == origine_ && grossissement == grossissement_)
        return;
    origine_ = origine;
    grossissement_ = grossissement;
    placerChamp();
    toutRepeindre();
}

QTransform VueToile::versEcran() const
{
    const double g = grossissement_;
    return QTransform(g, 0, 0, -g, -origine_.x() * g, height() + origine_.y() * g);
}

QPointF VueToile::versDessin(QPointF pointEcran) const { return versEcran().inverted().map(pointEcran); }

void VueToile::signalerSale(const std::vector<Rectangle>& sales, Provenance provenance)
{
    // The sheet's and the elements' nodes share the root's coordinates.
    const QTransform t = versEcran();
    // A stroke changes pixels at every pointer event, far more often than the
    // screen shows a frame: what it changes is shown once per frame.
    const bool trait = std::holds_alternative<geste::Peinture>(geste_);
    for (const auto& r : sales) {
        const QRect zone = t.mapRect(r.versQRectF()).toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
        if (zone.isEmpty())
            continue;
        if (provenance != Provenance::surcouches)
            sale_.ajouter(zone);
        if (provenance == Provenance::elements)
            dessous_.ajouter(enPixels(zone, cache_.devicePixelRatio()));
        if (provenance == Provenance::calquePeint)
            sousTraits_.ajouter(enPixels(zone, cache_.devicePixelRatio()));
        if (trait)
            aMontrer_.ajouter(zone);
        else
            update(zone);
    }
    if (trait && !aMontrer_.vide() && !minuteurTrame_.isActive()) {
        const QScreen* ecran = screen();
        const double frequence = ecran && ecran->refreshRate() > 0 ? ecran->refreshRate() : 60;
        minuteurTrame_.start(std::max(1, int(1000 / frequence)));
    }
}

void VueToile::montrerTrame()
{
    minuteurTrame_.stop();
    update(aMontrer_.region());
    aMontrer_.vider();
}

void VueToile::toutRepeindre()
{
    // Also where the grids follow the widget's size: every size change ends here.
    sale_.redimensionner(size());
    sale_.toutAjouter();
    dessous_.toutAjouter();
    sousTraits_.toutAjouter();
    aMontrer_.redimensionner(size());
    update();
}

void VueToile::resizeEvent(QResizeEvent*)
{
    placerChamp();
    toutRepeindre();
}

void VueToile::paintEvent(QPaintEvent* evenement)
{
    const double dpr = devicePixelRatioF();
    const QSize taille = (QSizeF(size()) * dpr).toSize();
    if (cache_.size() != taille || cache_.devicePixelRatio() != dpr) {
        // Opaque throughout: without alpha, showing it is a plain copy.
        cache_ = QImage(taille, QImage::Format_RGB32);
        cache_.setDevicePixelRatio(dpr);
        sale_.toutAjouter();
        dessous_.oublier();
        sousTraits_.oublier();
    }
    rendreCache(sale_.region());
    sale_.vider();

    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& zone : evenement->region())
        for (int haut = zone.top(); haut <= zone.bottom(); haut += rangeesParBande) {
            const QRect morceau(zone.left(), haut, zone.width(), std::min(rangeesParBande, zone.bottom() + 1 - haut));
            p.drawImage(morceau, cache_, QRectF(QPointF(morceau.topLeft()) * dpr, QSizeF(morceau.size()) * dpr));
        }
    dessinerSurcouches(p, evenement->region());
    if (atelier_.outil() == Outil::pinceau && std::holds_alternative<geste::Aucun>(geste_))
        minuteurPinceau_.start();
}

void VueToile::rendreCache(const QRegion& zone, bool niveauxSeuls)
{
    const double dpr = cache_.devicePixelRatio();
    QRegion pixels = zone;
    if (dpr != 1) {
        pixels = QRegion();
        for (const QRect& r : zone)
            pixels += enPixels(r, dpr);
    }
    pixels &= cache_.rect();
    if (pixels.isEmpty())
        return;
    const QRect bornes = pixels.boundingRect();
    qint64 aire = 0;
    for (const QRect& r : pixels)
        aire += qint64(r.width()) * r.height();
    const QTransform versPixels = versEcran() * QTransform::fromScale(dpr, dpr);
    const QRectF feuille(0, 0, double(pravik_.largeur()), double(pravik_.hauteur()));
    // Under the painted layer, and under its strokes, what the levels hold is
    // copied: only what they lack of the region is rendered there first (the
    // second wherever the first changes).
    // Whatever makes the painted layer compose otherwise (faded, hidden,
    // detached) reports its whole frame, and so does the change back: the
    // second level is then rendered again whole.
    const std::optional<std::size_t> place = placeCalquePeint();
    const bool enDeux = place && calquePeint_ && calquePeintEnDeux();
    const QRegion refaireDessous = place ? dessous_.preparer(cache_) & pixels : QRegion();
    const QRegion refaireSousTraits =
        enDeux ? (sousTraits_.preparer(cache_) & pixels) | refaireDessous : QRegion();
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
    // core, each of some 64k pixels of the region at least (below, waking
    // threads costs more than it saves), each painted band by band; the
    // tree is only read meanwhile. The images' pixels are detached once,
    // before the threads start.
    uchar* octets = cache_.bits();
    uchar* octetsDessous = place ? dessous_.image().bits() : nullptr;
    uchar* octetsSousTraits = enDeux ? sousTraits_.image().bits() : nullptr;
    // The bands are fixed rows of the display image, whatever the region: a
    // pixel is always rendered under the same transform, and rounds (where a
    // tile's edge falls) as it does in the view rendered whole.
    const int premiere = bornes.top() / rangeesParBande;
    const int bandes = bornes.bottom() / rangeesParBande + 1 - premiere;
    const qint64 rangeesParPart = (qint64(1) << 16) * bornes.height() / aire;
    moteur::enParallele(bandes, [&](int part, int finPart) {
        for (int b = premiere + part; b < premiere + finPart; ++b) {
            const int haut = b * rangeesParBande;
            const QRect rangees(bornes.x(), haut, bornes.width(), std::min(rangeesParBande, cache_.height() - haut));
            const QRegion dedans = (pixels & rangees).translated(0, -haut);
            if (dedans.isEmpty())
                continue;
            QImage bande = bandeDe(octets, cache_, haut, rangees.height());
            const QTransform t = versPixels * QTransform::fromTranslate(0, -haut);
            if (!place) {
                peindreBande(bande, dedans, t, &fondAutour_, feuille, [&](QPainter& p, const Rectangle& expose) {
                    papier_->rendre(p, expose);
                    contenu_->rendre(p, expose);
                });
                for (const QRect& r : dedans)
                    versSrgb(bande, r);
                continue;
            }
            QImage sous = bandeDe(octetsDessous, dessous_.image(), haut, rangees.height());
            const QRegion refaire = (refaireDessous & rangees).translated(0, -haut);
            if (!refaire.isEmpty())
                peindreBande(sous, refaire, t, &fondAutour_, feuille, [&](QPainter& p, const Rectangle& expose) {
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
                versSrgb(bande, r);
        }
    }, int(std::clamp<qint64>(rangeesParPart / rangeesParBande, 1, bandes)));
    dessous_.rendu(refaireDessous);
    sousTraits_.rendu(refaireSousTraits);
    // Rendered again alone, the first level no longer matches the second there.
    if (!enDeux)
        for (const QRect& r : refaireDessous)
            sousTraits_.ajouter(r);
}

void VueToile::peindreSur(const moteur::CalquePtr& calque)
{
    if (calque == calquePeint_ && !niveauxAuSommet_)
        return;
    if (calquePeint_)
        for (const auto& noeud : {calquePeint_->calque(), calquePeint_->calqueTraits()})
            noeud->setObservateur({});
    // Levels made for a layer yet to come on top hold what lies under it
    // once it is there, as long as it shows nothing; otherwise they are
    // made again, whole, when next used.
    const auto& enfants = contenu_->enfants();
    const bool garder = niveauxAuSommet_ && calque && calque->calque()->invisible() && !enfants.empty() &&
                        enfants.back() == calque->calque();
    niveauxAuSommet_ = false;
    calquePeint_ = calque;
    if (!garder) {
        dessous_.oublier();
        sousTraits_.oublier();
    }
    if (!calque)
        return;
    observerAPart(calque->calque(), Provenance::calquePeint);
    observerAPart(calque->calqueTraits(), Provenance::traitsPeints);
}

moteur::CalquePtr VueToile::calqueVise() const
{
    if (const auto& actif = atelier_.calqueActif())
        for (const moteur::CalquePtr& calque : pravik_.calques())
            if (calque->id() == *actif)
                return calque;
    if (!pravik_.elements.empty())
        return pravik_.elements.back().calque();
    return nullptr;
}

void VueToile::preparerPinceau()
{
    const QSize taille = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (atelier_.outil() != Outil::pinceau || !std::holds_alternative<geste::Aucun>(geste_) ||
        cache_.size() != taille)
        return;
    const moteur::CalquePtr vise = calqueVise();
    if (vise != calquePeint_ || (!vise && !niveauxAuSommet_)) {
        peindreSur(vise);
        niveauxAuSommet_ = !vise;
    }
    rendreCache(rect(), true);
    // Under a layer still to come, its tiles show nothing: the second
    // level is the first.
    if (niveauxAuSommet_ && sousTraits_.image().size() != dessous_.image().size())
        sousTraits_.copier(dessous_);
}

void VueToile::observerAPart(const std::shared_ptr<Couche>& noeud, Provenance provenance)
{
    // The observer lives in the node: a pointer to it is enough.
    Couche* observe = noeud.get();
    noeud->setObservateur(
        [this, observe, provenance](const std::vector<Rectangle>& sales) {
            // In the root's coordinates, where the element nodes lie.
            QPointF decalage;
            for (const Couche* n = observe; n && n != racine_.get(); n = n->parent())
                decalage += QPointF(n->cadre().x, n->cadre().y);
            std::vector<Rectangle> dansLaRacine;
            dansLaRacine.reserve(sales.size());
            for (const Rectangle& r : sales)
                dansLaRacine.push_back(r.decale(decalage.x(), decalage.y()));
            signalerSale(dansLaRacine, provenance);
        },
        true);
}

std::optional<std::size_t> VueToile::placeCalquePeint() const
{
    // The element nodes' parent must add nothing of its own, as a group
    // opacity would, for its children to be composed in two passes.
    const Couche& parent = *contenu_;
    if ((!calquePeint_ && !niveauxAuSommet_) || !composeCommeSesEnfants(parent))
        return std::nullopt;
    const auto& enfants = parent.enfants();
    if (!calquePeint_)
        return enfants.size();
    const auto trouve = std::find(enfants.begin(), enfants.end(), calquePeint_->calque());
    if (trouve == enfants.end())
        return std::nullopt;
    return std::size_t(trouve - enfants.begin());
}

bool VueToile::calquePeintEnDeux() const
{
    const Couche& racine = *calquePeint_->calque();
    const std::vector<std::shared_ptr<Couche>> attendus{calquePeint_->calqueTuiles(), calquePeint_->calqueTraits()};
    return composeCommeSesEnfants(racine) && racine.enfants() == attendus;
}

// The gesture, the outline, the handles and the ants are drawn straight in
// the screen's colours over the display image: showing or moving them
// renders nothing beneath again.
void VueToile::dessinerSurcouches(QPainter& p, const QRegion& region)
{
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRegion(region);
    p.setTransform(versEcran());
    const Rectangle expose = Rectangle::depuis(versEcran().inverted().mapRect(QRectF(region.boundingRect())));
    for (const auto& couche : racine_->enfants())
        if (couche != papier_ && couche != contenu_)
            couche->rendre(p, expose, &versEcranSrgb());
}

}  // namespace pravik
