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
#include "engine/detourage/Segmenteur.h"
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
#include "Pravik/PravikToile/toile/ChampTexte.h"
#include "Pravik/PravikToile/toile/GrilleSale.h"

class QMimeData;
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
// (when it has one) as a step holding the element list from before.
class VueToile : public QWidget, public ToileOutils, public ContexteToile {
    Q_OBJECT
    Q_INTERFACES(pravik::ToileOutils)
public:
    using Retouches = std::vector<std::pair<moteur::CalquePtr, moteur::RetouchePtr>>;

    VueToile(moteur::Pravik& pravik, Atelier& atelier, QWidget* parent = nullptr);
    ~VueToile() override;

    moteur::Pravik& pravik() const override { return pravik_; }
    Atelier& atelier() const override { return atelier_; }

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
    void supprimerSelection() override;
    QList<QUuid> dupliquer(bool enregistrer, double dx, double dy) override;
    // 0: to the front, 1: one step forward, 2: one step backward, 3: to the back.
    void changerOrdre(Ordre ordre) override;
    void outilChange() override;

    // --- The clipboard. Copies the chosen objects (their record and a PNG
    // of them); whether anything was written.
    bool copier();
    // Adds the objects of a record on the clipboard, chosen, as one step
    // "Coller"; false when the clipboard holds none of this program's objects.
    bool coller();
    // The chosen objects' picture, cropped to them, on transparency; nothing
    // when they cover no pixel or the picture would be too large.
    std::optional<QImage> imageDeLaSelection(const std::vector<moteur::Objet>& objets) const;
    // Chooses every object (with the selection tool).
    void toutChoisir();

    // --- Pictures brought in. Whether a drag names pictures (image files
    // by their names, or picture data); nothing is read.
    static bool offreImages(const QMimeData& donnees);
    // The pictures offered, decoded under the engine's limits: the image
    // files in order, else the first picture data that decodes, else the
    // image Qt holds; a copy of this program's, as it was. A file that
    // cannot be read is told in a notice and skipped.
    static std::vector<QImage> lireImages(const QMimeData& donnees);
    // Puts a picture on the clipboard as PNG data, which this program reads
    // back as well as any other does.
    static void copierImage(const QImage& image);
    // Adds the picture as an image object centred on `point` (the drawing's
    // centre when none), fitted within 80 % of the drawing, as one step
    // "Image"; it becomes the only chosen object.
    void insererImage(const QImage& image, std::optional<QPointF> point);

    // --- Undo steps.
    void enregistrerAnnulation(const QString& nom, std::vector<moteur::Element> elements,
                               Retouches retouches) override;
    void restaurer(const QString& nom, std::vector<moteur::Element> elements, const Retouches& retouches);
    void restaurerTaille(const moteur::EtatPravik& etat, const QString& nom);
    // Changes the whole drawing as one step `nom`: commits the text being
    // typed (as its own step, below), snapshots the drawing, runs `operation`
    // on it, registers the step that restores the snapshot and refits the
    // canvas, which clears the zone. The same whether or not the operation
    // changed anything; without an undo history the change simply stands.
    void commandeDessinEntier(const QString& nom, const std::function<void(moteur::Pravik&)>& operation);
    // Adds a new object as one step (it is not chosen).
    void ajouterObjet(const moteur::Objet& objet, const QString& nom) override;

    // --- Text editing in place.
    // Opens the field over a text object (`nouveau`: not in the drawing yet),
    // committing any edit in progress first.
    void editerTexte(const moteur::Objet& objet, bool nouveau) override;
    // Commits the open field, if any: the text goes into the drawing as one
    // step "Texte"; an existing text emptied is deleted, a new one left empty
    // dropped. Whatever may conflict with an edit calls this first.
    void terminerEdition();
    // The open field (none outside an edit) and the object it edits.
    ChampTexte* champ() const { return champ_; }
    const std::optional<moteur::Objet>& brouillon() const { return brouillon_; }
    const std::optional<QUuid>& idEnEdition() const { return idEnEdition_; }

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

    // --- Paint layers and the element order, for the layers panel.
    // A new named layer on top, made the active one.
    void nouveauCalque();
    void basculerVisibiliteCalque(const moteur::CalquePtr& calque);
    // Quick successive changes of one layer make one step.
    void definirOpaciteCalque(const moteur::CalquePtr& calque, double opacite);
    // Moves an element `pas` places: +1 swaps it with the one above, -1 with
    // the one below; nothing when it would leave the stack.
    void deplacerCalque(const QUuid& id, int pas);
    // Deletes a paint layer, or an object as the deletion of the chosen objects.
    void supprimerCalque(const QUuid& id);
    // After an undo or redo set the layer's visibility: registers the opposite.
    void restaurerCalques(const moteur::CalquePtr& calque);

    // --- The pixel zone, outlined by marching ants.
    const std::optional<moteur::Masque>& masque() const override { return masque_; }
    void definirMasque(std::optional<moteur::Masque> masque) override;
    // Shows a path as marching ants; none hides them.
    void animerFourmis(const std::optional<QPainterPath>& chemin) override;
    void styleFourmis();  // widths and dashes for the zoom
    // The zone becomes what it left out: everything when there is none,
    // nothing when it held everything.
    void inverserMasque();
    // Puts the zone's pixels on the clipboard; whether there was any.
    bool copierZone();
    void couperZone();
    // Clears the zone's pixels in every paint layer.
    void effacerZone(const QString& nom);
    // Lifts the zone's pixels into a new chosen image object on top.
    std::optional<moteur::Objet> deplacerZone() override;
    // Clears everything but the subject; false when no subject was found.
    bool supprimerArrierePlan();
    // The same with a subject lifted beforehand.
    bool supprimerArrierePlan(const std::optional<moteur::Masque>& sujet);
    // Puts back a background and the tiles a removal changed; registers the
    // inverse, so undo and redo alternate.
    void remettreArrierePlan(moteur::Fond fond, const Retouches& retouches);

    // --- Subject lifting off the main thread, for large photos.
    // The segmentation used; none: the system's.
    void setSegmenteur(std::shared_ptr<moteur::Segmenteur> segmenteur) { segmenteur_ = std::move(segmenteur); }
    // Lifts the subject of the drawing as it is now on a worker thread,
    // showing the busy pointer meanwhile; back on the main thread `fini` gets
    // the subject (none when none was found). Nothing is called when the
    // drawing changed in between or the canvas went, and nothing starts while
    // a lifting runs.
    void detourerEnFond(std::function<void(std::optional<moteur::Masque>)> fini);
    bool detourageEnCours() const { return detourageEnCours_; }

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
    static Retouches restaurerRetouches(const Retouches& retouches);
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
    void enregistrerVisibilite(const moteur::CalquePtr& calque);
    void calqueChange();  // a layer's look changed: effects, panel, hook
    void avancerFourmis();
    std::optional<QImage> imageZone() const;
    void redessinerAEchelle(CalqueObjet& calque) override;

    // Text editing: the field fitted to its text, then placed on screen.
    void ajusterChamp(double marge, double taille);
    void placerChamp();

    // The last mergeable edit: action name, chosen objects, time.
    struct DerniereModif {
        QString nom;
        QList<QUuid> ids;
        double quand;
    };
    // Whether an edit named `nom` of `ids` at `maintenant` merges into the last one.
    bool fusionneAvecPrecedente(const QString& nom, const QList<QUuid>& ids, double maintenant) const;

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
    // Commits the text being typed as an undo step of its own, apart from
    // the step that follows in the same turn.
    void terminerEditionAPart();
    double unite() const override;  // one screen point in drawing units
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
    std::optional<QUuid> idEnEdition_;
    QPointer<ChampTexte> champ_;
    std::optional<moteur::Objet> brouillon_;
    QRectF cadreChamp_;  // the field's frame in drawing units (y up)
    double tailleChamp_ = 12;  // the field's font size in drawing pixels
    double zoom_ = 1;
    bool netteteProgrammee_ = false;
    std::optional<geste::Main> main_;  // the hand in progress
    std::map<Outil, std::unique_ptr<Maniement>> maniements_;
    Maniement* actif_ = nullptr;  // the one the last press went to

    // The pixel zone.
    std::optional<moteur::Masque> masque_;
    QTimer minuteurFourmis_;
    int phaseFourmis_ = 0;  // in screen points

    std::uint64_t generation_ = 0;
    std::shared_ptr<moteur::Segmenteur> segmenteur_;
    bool detourageEnCours_ = false;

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
};

}  // namespace pravik
