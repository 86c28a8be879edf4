#include "Pravik/PravikToile/toile/VueToile.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "design-tokens/Tokens.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/raster/Raster.h"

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
    creerArbre();
    setFondAutour(Qt::lightGray);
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
    // What goes with it below reports to no one: the display image goes first.
    for (const auto& noeud : {racine_, papier_, contenu_})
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
    racine_->setObservateur([this](const std::vector<Rectangle>& sales) { signalerSale(sales, std::nullopt); });
    for (const auto& couche : {papier_, contenu_})
        couche->setObservateur(
            [this](const std::vector<Rectangle>& sales) { signalerSale(sales, CacheAffichage::Provenance::elements); });
    affichage_ = std::make_unique<CacheAffichage>(
        racine_, papier_, contenu_,
        [this](const std::vector<Rectangle>& sales, CacheAffichage::Provenance provenance) {
            signalerSale(sales, provenance);
        });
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
    zone_.styleFourmis();  // one screen point wide, 4-point dashes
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
    zone_.definirMasque(std::nullopt);  // a change of size or content drops the zone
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
    texte_.placerChamp();
    toutRepeindre();
}

QTransform VueToile::versEcran() const
{
    const double g = grossissement_;
    return QTransform(g, 0, 0, -g, -origine_.x() * g, height() + origine_.y() * g);
}

QPointF VueToile::versDessin(QPointF pointEcran) const { return versEcran().inverted().map(pointEcran); }

void VueToile::signalerSale(const std::vector<Rectangle>& sales, std::optional<CacheAffichage::Provenance> provenance)
{
    // The sheet's and the elements' nodes share the root's coordinates.
    const QTransform t = versEcran();
    // A stroke changes pixels at every pointer event, far more often than the
    // screen shows a frame: what it changes is shown once per frame.
    const bool trait = std::holds_alternative<geste::Peinture>(geste());
    for (const auto& r : sales) {
        const QRect zone = t.mapRect(r.versQRectF()).toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
        if (zone.isEmpty())
            continue;
        if (provenance)
            affichage_->salir(zone, *provenance);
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
    affichage_->toutSalir(size());
    aMontrer_.redimensionner(size());
    update();
}

void VueToile::resizeEvent(QResizeEvent*)
{
    texte_.placerChamp();
    toutRepeindre();
}

void VueToile::paintEvent(QPaintEvent* evenement)
{
    affichage_->rendre(placement());
    QPainter p(this);
    affichage_->montrer(p, evenement->region());
    dessinerSurcouches(p, evenement->region());
    if (atelier_.outil() == Outil::pinceau && std::holds_alternative<geste::Aucun>(geste()))
        minuteurPinceau_.start();
}

CacheAffichage::Placement VueToile::placement() const
{
    return {size(), devicePixelRatioF(), versEcran(), fondAutour_};
}

void VueToile::preparerPinceau()
{
    if (atelier_.outil() == Outil::pinceau && std::holds_alternative<geste::Aucun>(geste()))
        affichage_->preparer(placement(), calqueVise());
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
            couche->rendre(p, expose, &CacheAffichage::versSrgb());
}

}  // namespace pravik
