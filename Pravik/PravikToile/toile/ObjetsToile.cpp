// The display tree of the canvas and its object layers: one node per element
// in element order, the render resources of effect and image objects, and
// the contents scale that keeps object layers sharp at any zoom.
#include "Pravik/PravikToile/toile/ObjetsToile.h"

#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <set>

#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "SoclevaUI/temps/Clock.h"
#include "design-tokens/Tokens.h"
#include "engine/raster/Raster.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/socle/Parallele.h"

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

ObjetsToile::ObjetsToile(VueToile& vue) : vue_(vue), effets_(vue) { creerArbre(); }

void ObjetsToile::creerArbre()
{
    const moteur::Pravik& pravik = vue_.pravik();
    racine_ = Couche::creer();
    const Rectangle bornes(0, 0, double(pravik.largeur()), double(pravik.hauteur()));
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
    // P3, read once at creation.
    const auto& a = Tokens::brand().accent;
    const QColor accent = moteur::Teinte::depuis(QColor::fromRgbF(float(a.r), float(a.g), float(a.b))).versQColor();
    fourmisBlanches_->setForme(forme(std::nullopt, Qt::white));
    fourmisNoires_->setForme(forme(std::nullopt, Qt::black));
    contourSelection_->setForme(forme(std::nullopt, accent));
    poignees_->setForme(forme(QColor(Qt::white), accent));
}

void ObjetsToile::setZoom(double zoom)
{
    if (std::abs(zoom - zoom_) <= 0.0001)
        return;
    zoom_ = zoom;
    vue_.atelier().setZoom(zoom);
    mettreAJourPapier();
    vue_.edition().mettreAJourSelection();
    vue_.zone().styleFourmis();  // one screen point wide, 4-point dashes
    vue_.gestes().installerCurseurs();  // the ring follows the zoom
    programmerNettete();
}

void ObjetsToile::mettreAJourPapier()
{
    const double u = vue_.unite();
    const Rectangle cadre = papier_->cadre();
    moteur::StyleTrait bord;
    bord.couleur = bordPapier;
    bord.largeur = u;
    QPainterPath chemin;
    chemin.addRect(QRectF(u / 2, u / 2, cadre.largeur - u, cadre.hauteur - u));
    std::optional<QBrush> remplissage;
    if (vue_.pravik().fond == moteur::Fond::transparent) {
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

void ObjetsToile::adapterTaille()
{
    vue_.zone().definirMasque(std::nullopt);  // a change of size or content drops the zone
    const Rectangle bornes(0, 0, double(vue_.pravik().largeur()), double(vue_.pravik().hauteur()));
    {
        moteur::Lot lot;
        racine_->setCadre(bornes);
        for (const auto& couche : racine_->enfants())
            couche->setCadre(bornes);
    }
    mettreAJourPapier();
    rafraichirEffets();
    synchroniserCalques();
    vue_.affichage().toutRepeindre();
    emit vue_.tailleChangee();
    vue_.historique().appelerSurModification();
}

// --- The previews of the raster content, one picture shown in place of the
// paint layers and the placed images: an adjustment sheet's while the sheet
// is open, and a package's stored one while its files are being decoded.

void ObjetsToile::cacherSousApercu(bool apercu)
{
    for (const auto& calque : vue_.pravik().calques())
        calque->calque()->setCachee(apercu || !calque->visible());
    for (const auto& [id, calque] : calquesObjets_)
        if (calque->objet().genre == moteur::Genre::image)
            calque->couche()->setCachee(apercu || vue_.texte().idEnEdition() == id);
}

void ObjetsToile::definirApercu(std::optional<QImage> image)
{
    const moteur::Pravik& pravik = vue_.pravik();
    moteur::Lot lot;
    cacherSousApercu(image.has_value());
    if (!image) {
        calqueApercu_->retirerDuParent();
        return;
    }
    calqueApercu_->setCadre(moteur::Rectangle(0, 0, double(pravik.largeur()), double(pravik.hauteur())));
    calqueApercu_->setContenu(*image);
    if (apercuAffiche())
        return;
    std::vector<std::shared_ptr<Couche>> couches = contenu_->enfants();
    insererApercu(couches);
    while (!contenu_->enfants().empty())
        contenu_->enfants().back()->retirerDuParent();
    for (const auto& couche : couches)
        contenu_->ajouter(couche);
}

void ObjetsToile::definirChargement(const QImage& apercu) { definirApercu(apercu); }

void ObjetsToile::installerElements(std::function<void()> installes)
{
    // Before the layers are made, so that each blur box's source is asked
    // for once, from the drawing as it came in.
    rafraichirEffets();
    // Meanwhile the paint layers that came in wait under the preview, unpainted.
    if (apercuAffiche())
        cacherSousApercu(true);
    // Off the main thread, the object layers are rendered, and the paint
    // layers' halved copies that this zoom draws them from are made (the
    // first paint of a large drawing far out would make them, the window
    // waiting): the drawing shows when both are done.
    auto aFaire = std::make_shared<int>(2);
    const auto fait = [soi = QPointer(this), aFaire, installes = std::move(installes)] {
        if (--*aFaire > 0 || !soi)
            return;
        soi->definirApercu(std::nullopt);
        soi->vue_.affichage().toutRepeindre();
        soi->vue_.historique().appelerSurModification();
        installes();
    };
    const double echelle = zoom_ * echelleFenetre().value_or(1);
    std::vector<std::function<void()>> preparations;
    for (const auto& calque : vue_.pravik().calques())
        preparations.push_back(calque->calque()->preparationReductions(echelle));
    moteur::enArrierePlan([preparations = std::move(preparations), fait] {
        try {
            for (const auto& preparer : preparations)
                preparer();
        } catch (const std::bad_alloc&) {
            // memory short: the copies are made when drawn, if they can be
        }
        moteur::filePrincipale().poster(fait);
    }, moteur::Attente::utilisateur);
    synchroniser(fait);
}

void ObjetsToile::insererApercu(std::vector<std::shared_ptr<Couche>>& couches) const
{
    std::erase(couches, calqueApercu_);
    const auto calques = vue_.pravik().calques();
    const auto estPeinture = [&calques](const std::shared_ptr<Couche>& couche) {
        return std::any_of(calques.begin(), calques.end(), [&](const auto& c) { return c->calque() == couche; });
    };
    const auto dessus = std::find_if(couches.rbegin(), couches.rend(), estPeinture);
    couches.insert(dessus.base(), calqueApercu_);
}

// --- Object layers.

std::shared_ptr<CalqueObjet> ObjetsToile::nouveauCalqueObjet(const moteur::Objet& objet)
{
    // The provider holds the canvas weakly: a layer that outlives it draws
    // without rasters or images.
    QPointer<EffetsToile> effets(&effets_);
    const moteur::Ressources vides{QSizeF(0, 0), {}, std::nullopt, std::nullopt};
    return CalqueObjet::creer(objet, [effets, vides](const moteur::Objet& o) {
        return effets ? effets->calculerRessources(o) : vides;
    });
}

void ObjetsToile::synchroniserCalques() { synchroniser({}); }

void ObjetsToile::synchroniser(std::function<void()> poses)
{
    moteur::Pravik& pravik = vue_.pravik();
    std::vector<std::shared_ptr<Couche>> couches;
    std::set<QUuid> vus;
    std::vector<CalqueObjet*> aRedessiner, nouveaux;
    moteur::Lot lot;
    for (const auto& element : pravik.elements) {
        if (const auto calque = element.calque()) {
            couches.push_back(calque->calque());
            continue;
        }
        const moteur::Objet& objet = *element.objet();
        vus.insert(objet.id);
        auto& calque = calquesObjets_[objet.id];
        if (calque) {
            if (!(calque->objet() == objet)) {
                calque->setObjet(objet);
                aRedessiner.push_back(calque.get());
            }
        } else {
            calque = nouveauCalqueObjet(objet);
            // Drawn once, at the scale it is shown at.
            if (const auto s = echelleAChanger(*calque))
                calque->couche()->setEchelleContenu(*s);
            (poses ? nouveaux : aRedessiner).push_back(calque.get());
        }
        calque->couche()->setCachee(vue_.texte().idEnEdition() == objet.id
                                    || (apercuAffiche() && objet.genre == moteur::Genre::image));
        couches.push_back(calque->couche());
    }
    CalqueObjet::redessinerEnsemble(aRedessiner);
    std::erase_if(calquesObjets_, [&](const auto& paire) { return !vus.count(paire.first); });
    effets_.garder(vus);
    if (apercuAffiche())
        insererApercu(couches);

    // Replacing a child re-shows it: those before the first change stay (a
    // layer added on top or removed from it re-shows nothing else).
    const auto& enfants = contenu_->enfants();
    const auto gardes =
        std::size_t(std::mismatch(enfants.begin(), enfants.end(), couches.begin(), couches.end()).first - enfants.begin());
    while (contenu_->enfants().size() > gardes)
        contenu_->enfants().back()->retirerDuParent();
    for (std::size_t i = gardes; i < couches.size(); ++i)
        contenu_->ajouter(couches[i]);

    Atelier& atelier = vue_.atelier();
    if (const auto actif = atelier.calqueActif()) {
        const auto calques = pravik.calques();
        if (std::none_of(calques.begin(), calques.end(), [&](const auto& c) { return c->id() == *actif; }))
            atelier.setCalqueActif(std::nullopt);
    }
    atelier.setVersion(atelier.version() + 1);
    EditionToile& edition = vue_.edition();
    QList<QUuid> ids = edition.idsSelection();
    ids.removeIf([&pravik](const QUuid& id) { return !pravik.objet(id); });
    edition.definirIdsSelection(ids);
    edition.mettreAJourSelection();

    if (!nouveaux.empty())
        CalqueObjet::rendreEnArrierePlan(nouveaux, std::move(poses));
    else if (poses)
        poses();
}

void ObjetsToile::rafraichirEffets()
{
    effets_.oublier();
    std::vector<CalqueObjet*> aRedessiner;
    for (auto& [id, calque] : calquesObjets_) {
        const moteur::Genre genre = calque->objet().genre;
        if (moteur::estMasque(genre) || genre == moteur::Genre::image)
            aRedessiner.push_back(calque.get());
    }
    moteur::Lot lot;
    CalqueObjet::redessinerEnsemble(aRedessiner);
}

std::shared_ptr<CalqueObjet> ObjetsToile::calqueProvisoire(const moteur::Objet& objet)
{
    auto calque = nouveauCalqueObjet(objet);
    redessinerAEchelle(*calque);
    return calque;
}

void ObjetsToile::placerObjet(const moteur::Objet& objet)
{
    vue_.pravik().remplacer(objet);
    placerCalque(objet);
}

void ObjetsToile::deplacerSeul(const QUuid& id)
{
    if (const auto calque = calquesObjets_.find(id); calque != calquesObjets_.end())
        vue_.affichage().deplacerSeule(calque->second->couche());
}

void ObjetsToile::placerCalque(const moteur::Objet& objet)
{
    const auto trouve = calquesObjets_.find(objet.id);
    if (trouve == calquesObjets_.end())
        return;
    CalqueObjet& calque = *trouve->second;
    const Rectangle avant = calque.couche()->cadre();
    calque.setObjet(objet);
    const Rectangle apres = calque.couche()->cadre();
    // A moved layer keeps its picture unless its size changed or it shows
    // what lies beneath it.
    if (moteur::estMasque(objet.genre) || apres.largeur != avant.largeur || apres.hauteur != avant.hauteur)
        redessinerAEchelle(calque);
}

void ObjetsToile::redessinerAEchelle(CalqueObjet& calque)
{
    const double echelle = calque.couche()->echelleContenu();
    ajusterEchelle(calque);  // redraws when the scale changes
    if (calque.couche()->echelleContenu() == echelle)
        calque.redessiner();
}

double ObjetsToile::echelleContenu(double zoom, std::optional<double> echelleFenetre, double cote)
{
    double s = echelleFenetre ? zoom * *echelleFenetre : std::max(2 * zoom, 1.0);
    if (!(s >= 1))  // also when not a number
        s = 1;
    s = std::min(s, 8.0);
    // The backing store stays within 8192 pixels on its longer side.
    s = std::min(s, cote <= 1 ? 8192 : 8192 / cote);
    return std::max(s, 0.25);
}

std::optional<double> ObjetsToile::echelleFenetre() const
{
    const QWindow* fenetre = vue_.window()->windowHandle();
    return fenetre ? std::optional<double>(fenetre->devicePixelRatio()) : std::nullopt;
}

std::optional<double> ObjetsToile::echelleAChanger(const CalqueObjet& calque) const
{
    const auto cadre = calque.couche()->cadre();
    const double s = echelleContenu(zoom_, echelleFenetre(), std::max(cadre.largeur, cadre.hauteur));
    if (std::abs(calque.couche()->echelleContenu() - s) <= 0.01)
        return std::nullopt;
    return s;
}

void ObjetsToile::ajusterEchelle(CalqueObjet& calque)
{
    if (const auto s = echelleAChanger(calque)) {
        calque.couche()->setEchelleContenu(*s);
        calque.redessiner();
    }
}

void ObjetsToile::programmerNettete()
{
    if (netteteProgrammee_)
        return;
    netteteProgrammee_ = true;
    socleva::Clock::current().after(0.25, this, [this] { ajusterNettete(); });
}

void ObjetsToile::ajusterNettete()
{
    netteteProgrammee_ = false;
    // After a zoom every object is rendered again.
    std::vector<CalqueObjet*> aRefaire;
    moteur::Lot lot;
    for (auto& [id, calque] : calquesObjets_)
        if (const auto s = echelleAChanger(*calque)) {
            calque->couche()->setEchelleContenu(*s);
            aRefaire.push_back(calque.get());
        }
    CalqueObjet::redessinerEnsemble(aRefaire);
}

}  // namespace pravik
