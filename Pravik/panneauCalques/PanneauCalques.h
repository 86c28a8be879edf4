#pragma once

#include <QScrollArea>

#include <optional>

#include "engine/calques/CalquePeinture.h"

class QLabel;

namespace socleva {
class Button;
}

namespace pravik {

class TitreColonne;
class Curseur;

class Atelier;
class Editeur;
class ListeCalques;
class ModeleCalques;
struct LigneCalque;

// The layers panel of a document window: how many paint layers and objects
// the drawing holds and a button for a new layer; every element listed, the
// top of the stack first; for the chosen row, its opacity (a paint layer) and
// buttons to move it up or down or delete it. It keeps no state: it follows
// the drawing through the Atelier's change counter and its chosen row through
// the active layer and the canvas's selection, and hands every change to the
// canvas, which makes it one undo step.
class PanneauCalques : public QScrollArea {
    Q_OBJECT
public:
    PanneauCalques(Editeur& editeur, Atelier& atelier, QWidget* parent = nullptr);
    ~PanneauCalques() override;

    // The counts as shown: "2 calques", "1 objet".
    QString texteCalques() const;
    QString texteObjets() const;
    ModeleCalques& modele() const { return *modele_; }
    ListeCalques& liste() const { return *liste_; }
    // The card of the chosen row (hidden without one) and its parts.
    QWidget* carteOutils() const { return carteOutils_; }
    QWidget* ligneOpacite() const { return ligneOpacite_; }
    Curseur* curseurOpacite() const { return curseur_; }
    socleva::Button* boutonNouveau() const { return nouveau_; }
    socleva::Button* boutonMonter() const { return monter_; }
    socleva::Button* boutonDescendre() const { return descendre_; }
    socleva::Button* boutonSupprimer() const { return supprimer_; }

    void nouveauCalque();
    void basculerVisibilite(const moteur::CalquePtr& calque);
    void changerOpacite(double opacite, const moteur::CalquePtr& calque);
    void monter();
    void descendre();
    void supprimerElement();
    void choisirLigne(const LigneCalque& ligne);

private:
    QWidget* creerEntete();
    QWidget* creerOutils();
    void suivreDessin();
    void suivreChoix();
    // The chosen paint layer, when the chosen row is one.
    moteur::CalquePtr calqueChoisi() const;
    void deplacer(int pas);

    Editeur& editeur_;
    Atelier& atelier_;
    ModeleCalques* modele_;
    ListeCalques* liste_;
    TitreColonne* calques_ = nullptr;
    QLabel* objets_ = nullptr;
    socleva::Button* nouveau_ = nullptr;
    QWidget* carteOutils_ = nullptr;
    QWidget* ligneOpacite_ = nullptr;
    Curseur* curseur_ = nullptr;
    socleva::Button* monter_ = nullptr;
    socleva::Button* descendre_ = nullptr;
    socleva::Button* supprimer_ = nullptr;
};

}  // namespace pravik
