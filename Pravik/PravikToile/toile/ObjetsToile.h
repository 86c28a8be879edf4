#pragma once

#include <QImage>
#include <QObject>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Pravik/PravikToile/gestes/CalqueObjet.h"
#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/toile/EffetsToile.h"
#include "engine/affichage/Couche.h"
#include "engine/objets/Objet.h"

namespace pravik {

class VueToile;

// The tree of display nodes a canvas shows: the sheet, one node per element
// of the drawing in element order, an overlay for the gesture in progress,
// the outline and handles of the chosen objects and the marching ants of a
// pixel zone. It keeps the nodes of the objects (their layers) following the
// element list, drawn at the contents scale the zoom needs.
class ObjetsToile final : public QObject, public ContexteObjets {
public:
    explicit ObjetsToile(VueToile& vue);

    // --- The tree, bottom to top under the root: papier, contenu, apercu,
    // contourSelection, poignees, fourmisBlanches, fourmisNoires.
    const std::shared_ptr<moteur::Couche>& racine() const { return racine_; }
    const std::shared_ptr<moteur::Couche>& papier() const { return papier_; }
    const std::shared_ptr<moteur::Couche>& contenu() const { return contenu_; }
    const std::shared_ptr<moteur::Couche>& apercu() const override { return apercu_; }
    const std::shared_ptr<moteur::Couche>& contourSelection() const override { return contourSelection_; }
    const std::shared_ptr<moteur::Couche>& poignees() const { return poignees_; }
    const std::shared_ptr<moteur::Couche>& fourmisBlanches() const { return fourmisBlanches_; }
    const std::shared_ptr<moteur::Couche>& fourmisNoires() const { return fourmisNoires_; }
    const std::map<QUuid, std::shared_ptr<CalqueObjet>>& calquesObjets() const { return calquesObjets_; }

    // --- Zoom and sheet.
    double zoom() const { return zoom_; }
    // The magnification's reaction: overlays restyled for the new zoom, the
    // object layers re-rasterised 0.25 s later. Changes of 0.0001 or less do nothing.
    void setZoom(double zoom);
    void mettreAJourPapier();
    // Refits the tree to the drawing's size after a whole-drawing operation.
    void adapterTaille();

    // --- The preview of an adjustment: a picture of the drawing's size stands
    // in for the paint layers and the placed images, just above the topmost
    // paint layer, the other objects staying above it. None: the paint layers
    // (each by its own visibility) and the placed images show again. The
    // drawing is not changed.
    void definirApercu(std::optional<QImage> image);
    // The node of the preview; in the tree only while a preview is shown.
    const std::shared_ptr<moteur::Couche>& calqueApercu() const { return calqueApercu_; }
    bool apercuAffiche() const { return calqueApercu_->parent() != nullptr; }
    // A document whose files are still being decoded: `apercu`, the preview
    // its package stores, stands for the drawing, stretched over the sheet.
    void definirChargement(const QImage& apercu);
    // The drawing's elements came in: they show in place of the preview once
    // their object layers are rendered, on a worker, and then `installes`
    // is called. The window answers meanwhile, and the preview stays whole
    // rather than the drawing showing without its objects.
    void installerElements(std::function<void()> installes);

    // --- Object layers.
    void synchroniserCalques() override;
    void rafraichirEffets() override;
    EffetsToile& effets() { return effets_; }
    std::shared_ptr<CalqueObjet> calqueProvisoire(const moteur::Objet& objet) override;
    void redessinerAEchelle(CalqueObjet& calque) override;
    void placerObjet(const moteur::Objet& objet) override;
    void deplacerSeul(const QUuid& id) override;
    void programmerNettete();
    void ajusterNettete();
    void ajusterEchelle(CalqueObjet& calque);
    // The contents scale a layer needs at the current zoom, when it is not
    // the one it has.
    std::optional<double> echelleAChanger(const CalqueObjet& calque) const;
    // The contents scale of a layer with the longer side `cote` at `zoom`,
    // given the window's backing scale (none: the canvas is in no window).
    static double echelleContenu(double zoom, std::optional<double> echelleFenetre, double cote);

private:
    void creerArbre();
    // The window's device pixel ratio; nothing before it has a native window.
    std::optional<double> echelleFenetre() const;
    // Hides the paint layers and the placed images while a preview stands
    // for them; shows them, each by its own visibility, when none does.
    void cacherSousApercu(bool apercu);
    // Puts the preview node into the element nodes, above the topmost paint layer.
    void insererApercu(std::vector<std::shared_ptr<moteur::Couche>>& couches) const;
    std::shared_ptr<CalqueObjet> nouveauCalqueObjet(const moteur::Objet& objet);
    // Follows the element list. With `poses`, the layers made for new objects
    // are rendered on a worker and `poses` is called once they show; without,
    // they are rendered before it returns.
    void synchroniser(std::function<void()> poses);
    void placerCalque(const moteur::Objet& objet);

    VueToile& vue_;
    std::shared_ptr<moteur::Couche> racine_;
    std::shared_ptr<moteur::Couche> papier_;
    std::shared_ptr<moteur::Couche> contenu_;
    std::shared_ptr<moteur::Couche> apercu_;
    std::shared_ptr<moteur::Couche> contourSelection_;
    std::shared_ptr<moteur::Couche> poignees_;
    std::shared_ptr<moteur::Couche> fourmisBlanches_;
    std::shared_ptr<moteur::Couche> fourmisNoires_;
    std::shared_ptr<moteur::Couche> calqueApercu_ = moteur::Couche::creer();
    std::map<QUuid, std::shared_ptr<CalqueObjet>> calquesObjets_;
    EffetsToile effets_;
    double zoom_ = 1;
    bool netteteProgrammee_ = false;
};

}  // namespace pravik
