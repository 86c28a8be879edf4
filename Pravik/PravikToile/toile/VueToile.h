#pragma once

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Pravik/PravikToile/annulation/Annulations.h"
#include "engine/calques/CalquePeinture.h"
#include "engine/calques/Retouche.h"
#include "Pravik/PravikToile/gestes/CalqueObjet.h"
#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/gestes/Geste.h"
#include "Pravik/PravikToile/gestes/Maniement.h"
#include "engine/modele/Element.h"
#include "engine/modele/EtatPravik.h"
#include "engine/modele/Pravik.h"
#include "engine/objets/Objet.h"
#include "Pravik/PravikToile/outils/Outil.h"
#include "Pravik/PravikToile/outils/ToileOutils.h"
#include "engine/affichage/Couche.h"
#include "engine/rendu/Ressources.h"
#include "engine/selection/Masque.h"
#include "Pravik/PravikToile/toile/CacheAffichage.h"
#include "Pravik/PravikToile/toile/CalquesToile.h"
#include "Pravik/PravikToile/toile/DetourageToile.h"
#include "Pravik/PravikToile/toile/GrilleSale.h"
#include "Pravik/PravikToile/toile/ImagesToile.h"
#include "Pravik/PravikToile/toile/PressePapiersToile.h"
#include "Pravik/PravikToile/toile/TexteEnPlace.h"
#include "Pravik/PravikToile/toile/ZoneToile.h"

class QPainter;
class QSinglePointEvent;
class QMouseEvent;

namespace pravik {

class Atelier;
class DefilementToile;

// The canvas of one drawing. Its coordinates are those of the drawing (pixels,
// origin at the bottom left, y up). Everything it shows is a tree of display
// nodes: the sheet, one node per element of the drawing in element order, an
// overlay for the gesture in progress, the outline and handles of the chosen
// objects and the marching ants of a pixel zone. The enclosing DefilementToile
// places the visible part of the drawing and the magnification; the widget
// paints the exposed part of the tree under that one transform into a cached
// display image, repainting only what the tree reports as changed.
//
// Every change it makes to the drawing is registered on its undo history
// (when it has one) as a step holding the element list from before. The jobs
// that stand apart from the display live in parts it owns: the pixel zone,
// the text typed in place, the clipboard, the pictures brought in, the
// removal of a background and the layers panel's commands.
class VueToile : public QWidget, public ToileOutils, public ContexteToile {
    Q_OBJECT
    Q_INTERFACES(pravik::ToileOutils)
public:
    using Retouches = std::vector<std::pair<moteur::CalquePtr, moteur::RetouchePtr>>;

    VueToile(moteur::Pravik& pravik, Atelier& atelier, QWidget* parent = nullptr);
    ~VueToile() override;

    moteur::Pravik& pravik() const override { return pravik_; }
    Atelier& atelier() const override { return atelier_; }

    // --- The parts of the canvas that stand apart from its display.
    ZoneToile& zone() override { return zone_; }
    TexteEnPlace& texte() override { return texte_; }
    PressePapiersToile& pressePapiers() { return pressePapiers_; }
    ImagesToile& images() { return images_; }
    DetourageToile& detourage() { return detourage_; }
    CalquesToile& calques() { return calques_; }

    // Where steps are registered; none: edits are not undoable. Not owned.
    // An undo or redo there commits the text being typed first.
    void setAnnulations(Annulations* annulations);
    Annulations* annulations() const { return annulations_; }
    // Called last by every operation that changed the drawing.
    std::function<void()> surModification;
    // Every change of the drawing ends here: counts a generation, then calls
    // the hook.
    void appelerSurModification() override;
    // Changes with every change of the drawing: work started on one
    // generation is stale once it differs.
    std::uint64_t generation() const { return generation_; }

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

    // --- A document whose files are still being decoded: `apercu`, the
    // preview its package stores, stands for the drawing, stretched over the
    // sheet. None: the drawing's elements came in; they show in its place.
    void definirChargement(std::optional<QImage> apercu);

    // --- Placement on screen, set by the scroll view: the drawing point at
    // the widget's bottom-left corner and the magnification.
    void placer(QPointF origine, double grossissement);
    QTransform versEcran() const;  // drawing → widget coordinates
    QPointF versDessin(QPointF pointEcran) const;
    double grossissement() const { return grossissement_; }
    double unite() const override;  // one screen point in drawing units
    // The colour painted around the sheet (sRGB).
    void setFondAutour(const QColor& couleur);

    // --- Object layers.
    void synchroniserCalques() override;
    void rafraichirEffets() override;
    void programmerNettete();
    void ajusterNettete();
    void ajusterEchelle(CalqueObjet& calque);
    // The contents scale a layer needs at the current zoom, when it is not
    // the one it has.
    std::optional<double> echelleAChanger(const CalqueObjet& calque) const;
    // What an object needs to be drawn: the bitmaps for an image object, the
    // source made under a blur or pixelate box (kept until the box moves or
    // the pixels change). A box's source is made on a worker thread, from
    // what lies under it when asked: until it is ready the box shows as not
    // prepared, then it is drawn again with it.
    moteur::Ressources calculerRessources(const moteur::Objet& objet);
    // Whether every blur and pixelate box has the source made for it as it
    // stands.
    bool effetsPrets() const { return demandesEffets_.empty(); }
    // The contents scale of a layer with the longer side `cote` at `zoom`,
    // given the window's backing scale (none: the canvas is in no window).
    static double echelleContenu(double zoom, std::optional<double> echelleFenetre, double cote);

    // --- Chosen objects, in the order they were chosen. Whoever writes them
    // calls mettreAJourSelection.
    QList<QUuid> idsSelection() const override { return idsSelection_; }
    void definirIdsSelection(const QList<QUuid>& ids) override { idsSelection_ = ids; }
    void mettreAJourSelection() override;
    void basculerChoix(const QUuid& id) override;
    std::optional<int> poigneeSous(QPointF point) const override;
    std::optional<moteur::Objet> objetSous(QPointF point,
                                           std::optional<moteur::Genre> genre = std::nullopt) const override;
    static bool objetTouche(const moteur::Objet& objet, std::optional<moteur::Genre> genre, QPointF point,
                            double tolerance);
    static std::vector<QPointF> pointsPoignees(const moteur::Objet& objet);

    // --- Edits of the chosen objects.
    void modifierSelection(const QString& nom, const std::function<void(moteur::Objet&)>& changement) override;
    void deplacerSelection(const QString& nom, double dx, double dy);
    // Whether an edit named `nom` of `ids` at `maintenant` merges into the
    // last mergeable one, and the note of the one just made.
    bool fusionneAvecPrecedente(const QString& nom, const QList<QUuid>& ids, double maintenant) const;
    void noterModif(const QString& nom, const QList<QUuid>& ids, double maintenant);
    void supprimerSelection() override;
    QList<QUuid> dupliquer(bool enregistrer, double dx, double dy) override;
    // 0: to the front, 1: one step forward, 2: one step backward, 3: to the back.
    void changerOrdre(Ordre ordre) override;
    void outilChange() override;

    // Chooses every object (with the selection tool).
    void toutChoisir();

    // --- Undo steps.
    void enregistrerAnnulation(const QString& nom, std::vector<moteur::Element> elements,
                               Retouches retouches) override;
    // Registers the step `nom` that `restauration` undoes; it goes with the canvas.
    void enregistrerEtape(const QString& nom, std::function<void()> restauration);
    void restaurer(const QString& nom, std::vector<moteur::Element> elements, const Retouches& retouches);
    // Puts back the former tiles of paint layers; the tiles they replace.
    static Retouches restaurerRetouches(const Retouches& retouches);
    void restaurerTaille(const moteur::EtatPravik& etat, const QString& nom);
    // Changes the whole drawing as one step `nom`: commits the text being
    // typed (as its own step, below), snapshots the drawing, runs `operation`
    // on it, registers the step that restores the snapshot and refits the
    // canvas, which clears the zone. The same whether or not the operation
    // changed anything; without an undo history the change simply stands.
    void commandeDessinEntier(const QString& nom, const std::function<void(moteur::Pravik&)>& operation);
    // Adds a new object as one step (it is not chosen).
    void ajouterObjet(const moteur::Objet& objet, const QString& nom) override;

    // Whether the screen shows the display as it stands: no change waits to
    // be painted, nor a box for its source.
    bool aJour() const { return affichage_->aJour() && aMontrer_.vide() && effetsPrets(); }

    // --- Keyboard and cursors.
    // The space bar is held: a press pans the view whatever the tool.
    bool espace() const { return espace_; }
    // Rebuilds the cursor of the current tool (after a change of zoom, a
    // choice of tool, the release of the space bar) and shows it at once.
    void installerCurseurs();
    // The pointer hovers at `pointEcran` (widget coordinates): the tool's
    // cursor over the drawing, the arrow around it.
    void mettreAJourCurseur(QPointF pointEcran);

    // --- Pointer gestures: a press goes to the current tool's object (see
    // Maniement), which starts its gesture from the modifiers and what lies
    // under the pointer; drags advance it; the release commits it.
    using Geste = pravik::Geste;
    // The kind of gesture in progress.
    Geste geste() const;
    // Drops the gesture in progress (Escape): the drawing, the choice and the
    // view are left as they were at its press, no step is registered and the
    // rest of the drag does nothing. Whether there was a gesture to drop.
    bool annulerGeste();
    // Ends the gesture in progress as its release would, where it stands: the
    // rest of the drag does nothing. An undo or redo ends it first, so that
    // it never runs under a stroke being painted.
    void terminerGeste();
    // Writes one object into the drawing, its layer and the selection display.
    void mettreAJourObjet(const moteur::Objet& objet);

    // The pressure of a press or drag: a tablet's, at least 0.15; 1 otherwise.
    static double pression(const QSinglePointEvent& evenement);

signals:
    // The drawing changed size (the scroll view follows).
    void tailleChangee();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void keyReleaseEvent(QKeyEvent* evenement) override;
    void focusOutEvent(QFocusEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void dragEnterEvent(QDragEnterEvent* evenement) override;
    void dropEvent(QDropEvent* evenement) override;

private:
    void enregistrerArrierePlan(moteur::Fond fond, Retouches retouches);
    // The step that puts the drawing back to `etat`, named `nom`.
    void enregistrerTaille(const moteur::EtatPravik& etat, const QString& nom);
    // Keys: whether the canvas took the key.
    bool toucheEspace();
    bool toucheEffacer();
    bool toucheEchap();
    bool toucheFleche(const QKeyEvent& evenement);
    bool toucheOutil(const QKeyEvent& evenement);
    void lacherEspace();

    // Pointer gestures.
    DefilementToile* defilementParent() const;  // the scroll view around, if any
    void presser(const QMouseEvent& evenement, int clics);
    // While a canvas shows, every position of the pointer reaches the
    // program: Qt would otherwise merge the moves queued while it is busy
    // into the last one, and a fast zig-zag would come out as a straight line.
    void garderChaquePosition(bool garder);
    // The hand follows the pointer at `ecran` (global coordinates).
    void glisserMain(QPointF ecran);
    void relacherMain();
    void placerCalque(const moteur::Objet& objet);
    // The object of `outil` in the catalogue of tools, made at its first use.
    Maniement& maniement(Outil outil);
    // What the tools reach of the canvas (ContexteToile).
    // The active layer when it exists, else the engine's layer to paint on.
    moteur::CalquePtr calqueAPeindre() override;
    void suivreTraits(const moteur::CalquePtr& calque) override;
    void montrerTraits() override;
    std::shared_ptr<CalqueObjet> calqueProvisoire(const moteur::Objet& objet) override;
    void placerObjet(const moteur::Objet& objet) override;
    void deplacerSeul(const QUuid& id) override;
    void redessinerAEchelle(CalqueObjet& calque) override;

    // The last mergeable edit: action name, chosen objects, time.
    struct DerniereModif {
        QString nom;
        QList<QUuid> ids;
        double quand;
    };

    void creerArbre();
    // Puts the preview node into the element nodes, above the topmost paint layer.
    void insererApercu(std::vector<std::shared_ptr<moteur::Couche>>& couches) const;
    // Areas of the tree changed, in the root's coordinates: in what the
    // display image holds, from `provenance`; none: in the overlays, drawn
    // over it.
    void signalerSale(const std::vector<moteur::Rectangle>& sales,
                      std::optional<CacheAffichage::Provenance> provenance);
    // The layer the next brush stroke paints on; none when it will add one
    // on top.
    moteur::CalquePtr calqueVise() const;
    // While the brush is the tool and idle, renders what its next stroke
    // will copy, so that the first stroke costs what the next ones do.
    void preparerPinceau();
    // How the display image is to be shown now.
    CacheAffichage::Placement placement() const;
    // Shows at once what a stroke changed since the last frame.
    void montrerTrame();
    void toutRepeindre();
    void dessinerSurcouches(QPainter& painter, const QRegion& region);
    std::vector<moteur::Objet> objetsChoisis() const;
    void renumeroter();
    std::shared_ptr<CalqueObjet> nouveauCalqueObjet(const moteur::Objet& objet);

    moteur::Pravik& pravik_;
    Atelier& atelier_;
    QPointer<Annulations> annulations_;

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
    QColor accent_;  // P3, read once at creation

    QList<QUuid> idsSelection_;
    std::optional<DerniereModif> derniereModif_;
    struct SourceEffet {
        moteur::Rectangle boite;
        moteur::Ressources ressources;
    };
    std::map<QUuid, SourceEffet> sourcesEffets_;
    // The sources being made, by box: the box's rectangle then, and the
    // request's token, which the worker holds weakly. A request replaced (the
    // box moved, the pixels under it changed) or dropped (the box went) is
    // not started, and its answer not taken.
    struct DemandeEffet {
        moteur::Rectangle boite;
        std::shared_ptr<const int> jeton;
    };
    std::map<QUuid, DemandeEffet> demandesEffets_;
    void demanderEffet(const moteur::Objet& boite);
    void recevoirEffet(const QUuid& id, const std::weak_ptr<const int>& jeton, moteur::Ressources ressources);
    double zoom_ = 1;
    bool netteteProgrammee_ = false;
    std::optional<geste::Main> main_;  // the hand in progress
    std::map<Outil, std::unique_ptr<Maniement>> maniements_;
    Maniement* actif_ = nullptr;  // the one the last press went to

    std::uint64_t generation_ = 0;

    // Keyboard and cursors.
    bool espace_ = false;
    QCursor curseurOutil_;  // made when installed, not at every movement
    std::optional<QPointF> survol_;  // the last hover position, widget coordinates

    // Display.
    QPointF origine_;
    double grossissement_ = 1;
    QColor fondAutour_;  // P3
    std::unique_ptr<CacheAffichage> affichage_;  // made with the tree
    QTimer minuteurPinceau_;  // the levels prepared once the event loop is idle
    GrilleSale aMontrer_;  // widget areas a brush stroke changed, shown at the next frame
    QTimer minuteurTrame_;
    bool gardePositions_ = false;  // counted among the canvases that keep every position

    // Declared last, so gone first: each holds this canvas and reaches its
    // display until then. The undo steps they register go with the canvas.
    ZoneToile zone_{*this};
    TexteEnPlace texte_{*this};
    PressePapiersToile pressePapiers_{*this};
    ImagesToile images_{*this};
    DetourageToile detourage_{*this};
    CalquesToile calques_{*this};
};

}  // namespace pravik
