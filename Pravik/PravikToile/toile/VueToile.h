#pragma once

#include <QPointF>
#include <QTransform>
#include <QWidget>

#include "Pravik/PravikToile/gestes/ContexteToile.h"
#include "Pravik/PravikToile/toile/AffichageToile.h"
#include "Pravik/PravikToile/toile/CalquesToile.h"
#include "Pravik/PravikToile/toile/DetourageToile.h"
#include "Pravik/PravikToile/toile/EditionToile.h"
#include "Pravik/PravikToile/toile/GestesToile.h"
#include "Pravik/PravikToile/toile/HistoriqueToile.h"
#include "Pravik/PravikToile/toile/ImagesToile.h"
#include "Pravik/PravikToile/toile/ObjetsToile.h"
#include "Pravik/PravikToile/toile/PressePapiersToile.h"
#include "Pravik/PravikToile/toile/TexteEnPlace.h"
#include "Pravik/PravikToile/toile/ZoneToile.h"
#include "engine/modele/Pravik.h"

namespace pravik {

class Atelier;

// The canvas of one drawing. Its coordinates are those of the drawing (pixels,
// origin at the bottom left, y up). The enclosing DefilementToile places the
// visible part of the drawing and the magnification; the widget hands its
// paint and input events to its parts, each with a job of its own: the
// display tree and its object layers, the cached display, the undo history,
// the chosen objects and their edits, the pointer and the keys, the pixel
// zone, the text typed in place, the clipboard, the pictures brought in, the
// removal of a background and the layers panel's commands. The tools reach
// the parts they need through ContexteToile.
class VueToile : public QWidget, public ContexteToile {
    Q_OBJECT
public:
    VueToile(moteur::Pravik& pravik, Atelier& atelier, QWidget* parent = nullptr);
    ~VueToile() override;

    moteur::Pravik& pravik() const override { return pravik_; }
    Atelier& atelier() const override { return atelier_; }

    // --- Its parts.
    HistoriqueToile& historique() override { return historique_; }
    ObjetsToile& objets() override { return objets_; }
    AffichageToile& affichage() override { return affichage_; }
    EditionToile& edition() override { return edition_; }
    GestesToile& gestes() { return gestes_; }
    ZoneToile& zone() override { return zone_; }
    TexteEnPlace& texte() override { return texte_; }
    PressePapiersToile& pressePapiers() { return pressePapiers_; }
    ImagesToile& images() { return images_; }
    DetourageToile& detourage() { return detourage_; }
    CalquesToile& calques() { return calques_; }
    // The gesture and the text in progress become part of the drawing, as
    // their release and their Return would make them: before an undo, and
    // before any way out of the document (saving, exporting, closing).
    void terminerEnCours();

    // --- Placement on screen, set by the scroll view: the drawing point at
    // the widget's bottom-left corner and the magnification.
    void placer(QPointF origine, double grossissement);
    QTransform versEcran() const;  // drawing → widget coordinates
    QPointF versDessin(QPointF pointEcran) const;
    double grossissement() const { return grossissement_; }
    double unite() const override;  // one screen point in drawing units

signals:
    // The drawing changed size (the scroll view follows).
    void tailleChangee();
    // The text typed in place changed, or its field closed: whether it is a
    // change not yet in the drawing may have changed with it.
    void saisieChangee();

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
    moteur::Pravik& pravik_;
    Atelier& atelier_;
    QPointF origine_;
    double grossissement_ = 1;

    // Each part holds this canvas and reaches the others through it once all
    // are made; those declared later go first. The undo steps the parts
    // register go with the history, the display image before the tree it
    // shows.
    HistoriqueToile historique_{*this};
    ObjetsToile objets_{*this};
    AffichageToile affichage_{*this};
    EditionToile edition_{*this};
    GestesToile gestes_{*this};
    ZoneToile zone_{*this};
    TexteEnPlace texte_{*this};
    PressePapiersToile pressePapiers_{*this};
    ImagesToile images_{*this};
    DetourageToile detourage_{*this};
    CalquesToile calques_{*this};
};

}  // namespace pravik
