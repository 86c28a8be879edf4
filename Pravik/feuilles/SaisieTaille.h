#pragma once

#include <cstdint>
#include <functional>

#include "Pravik/feuilles/ContenuFeuille.h"

class QVBoxLayout;

namespace moteur {
class Pravik;
}

namespace pravik {

class ChampPixels;

// The common part of the two size sheets: a title, a note, the width and the
// height fields, loaded with the drawing's size when the sheet comes on screen.
// The fields hold any whole number; the sheet limits them to 1…16 000 when it
// applies.
class SaisieTaille : public ContenuFeuille {
    Q_OBJECT
public:
    SaisieTaille(Editeur& editeur, const QString& titre, const QString& note, QWidget* parent = nullptr);

    std::int64_t largeur() const { return largeur_; }
    std::int64_t hauteur() const { return hauteur_; }
    // Write the state as the fields do: a change runs the sheet's reaction.
    void setLargeur(std::int64_t valeur);
    void setHauteur(std::int64_t valeur);
    ChampPixels* champLargeur() const { return champLargeur_; }
    ChampPixels* champHauteur() const { return champHauteur_; }

    // The drawing's width, then its height, into the fields.
    void chargerTaille();
    // Closes the sheet; nothing else.
    void annulerTaille();
    void annuler() override { annulerTaille(); }

    // A side as it is applied: limited to 1…16 000.
    static std::int64_t borner(std::int64_t cote);

protected:
    // After the width (height) really changed.
    virtual void largeurChangee(std::int64_t) {}
    virtual void hauteurChangee(std::int64_t) {}
    // Writes both sides without reactions (a preset): the caller runs them.
    void poser(std::int64_t largeur, std::int64_t hauteur);
    // Runs the whole-drawing command `nom`, fits the drawing to the window and closes.
    void appliquerCommande(const QString& nom, const std::function<void(moteur::Pravik&)>& operation);
    QVBoxLayout* pile() const { return pile_; }
    // The action row: the buttons at the trailing edge.
    QWidget* rangeeActions();
    void showEvent(QShowEvent* evenement) override;

private:
    std::int64_t largeur_ = 0;
    std::int64_t hauteur_ = 0;
    bool charge_ = false;
    ChampPixels* champLargeur_;
    ChampPixels* champHauteur_;
    QVBoxLayout* pile_;
};

}  // namespace pravik
