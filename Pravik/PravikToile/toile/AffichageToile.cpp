#include "Pravik/PravikToile/toile/AffichageToile.h"

#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

using moteur::Rectangle;

AffichageToile::AffichageToile(VueToile& vue) : vue_(vue)
{
    minuteurTrame_.setSingleShot(true);
    QObject::connect(&minuteurTrame_, &QTimer::timeout, &vue_, [this] { montrerTraits(); });
    minuteurPinceau_.setSingleShot(true);
    minuteurPinceau_.setInterval(0);
    QObject::connect(&minuteurPinceau_, &QTimer::timeout, &vue_, [this] { preparerPinceau(); });
    const ObjetsToile& objets = vue_.objets();
    // The sheet and the elements are rendered once into the display image;
    // the overlays above them are drawn over it at every paint.
    objets.racine()->setObservateur([this](const std::vector<Rectangle>& sales) { signalerSale(sales, std::nullopt); });
    for (const auto& couche : {objets.papier(), objets.contenu()})
        couche->setObservateur(
            [this](const std::vector<Rectangle>& sales) { signalerSale(sales, CacheAffichage::Provenance::elements); });
    cache_ = std::make_unique<CacheAffichage>(
        objets.racine(), objets.papier(), objets.contenu(),
        [this](const std::vector<Rectangle>& sales, CacheAffichage::Provenance provenance) {
            signalerSale(sales, provenance);
        });
}

AffichageToile::~AffichageToile()
{
    // What goes with the canvas after this reports to no one: the display
    // image goes first.
    const ObjetsToile& objets = vue_.objets();
    for (const auto& noeud : {objets.racine(), objets.papier(), objets.contenu()})
        noeud->setObservateur({});
}

void AffichageToile::setFondAutour(const QColor& couleur)
{
    fondAutour_ = moteur::Teinte::depuis(couleur).versQColor();
    toutRepeindre();
}

void AffichageToile::signalerSale(const std::vector<Rectangle>& sales,
                                  std::optional<CacheAffichage::Provenance> provenance)
{
    // The sheet's and the elements' nodes share the root's coordinates.
    const QTransform t = vue_.versEcran();
    // A stroke changes pixels at every pointer event, far more often than the
    // screen shows a frame: what it changes is shown once per frame.
    const bool trait = std::holds_alternative<geste::Peinture>(vue_.gestes().geste());
    for (const auto& r : sales) {
        const QRect zone = t.mapRect(r.versQRectF()).toAlignedRect().adjusted(-1, -1, 1, 1) & vue_.rect();
        if (zone.isEmpty())
            continue;
        if (provenance)
            cache_->salir(zone, *provenance);
        if (trait)
            aMontrer_.ajouter(zone);
        else
            vue_.update(zone);
    }
    if (trait && !aMontrer_.vide() && !minuteurTrame_.isActive()) {
        const QScreen* ecran = vue_.screen();
        const double frequence = ecran && ecran->refreshRate() > 0 ? ecran->refreshRate() : 60;
        minuteurTrame_.start(std::max(1, int(1000 / frequence)));
    }
}

void AffichageToile::montrerTraits()
{
    minuteurTrame_.stop();
    vue_.update(aMontrer_.region());
    aMontrer_.vider();
}

void AffichageToile::toutRepeindre()
{
    // Also where the grids follow the widget's size: every size change ends here.
    cache_->toutSalir(vue_.size());
    aMontrer_.redimensionner(vue_.size());
    vue_.update();
}

bool AffichageToile::aJour() const { return cache_->aJour() && aMontrer_.vide() && vue_.objets().effets().prets(); }

void AffichageToile::peindre(const QRegion& region)
{
    cache_->rendre(placement());
    QPainter p(&vue_);
    cache_->montrer(p, region);
    dessinerSurcouches(p, region);
    if (pinceauAuRepos())
        minuteurPinceau_.start();
}

CacheAffichage::Placement AffichageToile::placement() const
{
    return {vue_.size(), vue_.devicePixelRatioF(), vue_.versEcran(), fondAutour_};
}

bool AffichageToile::pinceauAuRepos() const
{
    // A canvas disabled (its document still loading) takes no stroke: its
    // levels are prepared at the first paint once it is enabled again.
    return vue_.isEnabled() && vue_.atelier().outil() == Outil::pinceau
           && std::holds_alternative<geste::Aucun>(vue_.gestes().geste());
}

void AffichageToile::preparerPinceau()
{
    if (pinceauAuRepos() && cache_->preparer(placement(), calqueVise()))
        minuteurPinceau_.start();
}

void AffichageToile::outilChange()
{
    if (vue_.atelier().outil() != Outil::pinceau) {
        cache_->peindreSur(nullptr);  // two images of the view's size, kept for the brush alone
        minuteurPinceau_.stop();
    } else {
        minuteurPinceau_.start();
    }
}

moteur::CalquePtr AffichageToile::calqueVise() const
{
    const moteur::Pravik& pravik = vue_.pravik();
    if (const auto& actif = vue_.atelier().calqueActif())
        for (const moteur::CalquePtr& calque : pravik.calques())
            if (calque->id() == *actif)
                return calque;
    if (!pravik.elements.empty())
        return pravik.elements.back().calque();
    return nullptr;
}

moteur::CalquePtr AffichageToile::calqueAPeindre()
{
    if (moteur::CalquePtr vise = calqueVise())
        return vise;
    const auto [calque, cree] = vue_.pravik().calquePourPeindre();
    if (cree)
        vue_.objets().synchroniserCalques();
    return calque;
}

void AffichageToile::suivreTraits(const moteur::CalquePtr& calque) { cache_->peindreSur(calque); }

void AffichageToile::deplacerSeule(const std::shared_ptr<moteur::Couche>& couche) { cache_->deplacer(couche); }

// The gesture, the outline, the handles and the ants are drawn straight in
// the screen's colours over the display image: showing or moving them
// renders nothing beneath again.
void AffichageToile::dessinerSurcouches(QPainter& p, const QRegion& region)
{
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRegion(region);
    const QTransform versEcran = vue_.versEcran();
    p.setTransform(versEcran);
    const Rectangle expose = Rectangle::depuis(versEcran.inverted().mapRect(QRectF(region.boundingRect())));
    const ObjetsToile& objets = vue_.objets();
    for (const auto& couche : objets.racine()->enfants())
        if (couche != objets.papier() && couche != objets.contenu())
            couche->rendre(p, expose, &CacheAffichage::versSrgb());
}

}  // namespace pravik
