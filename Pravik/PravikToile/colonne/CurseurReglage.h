#pragma once

#include "Pravik/PravikToile/colonne/Lien.h"
#include "SoclevaUI/theme/Color.h"

#include <QSlider>
#include <QWidget>

namespace pravik {
class TexteReglage;

// How a slider row writes its value: a whole number, or a percentage of 1.
enum class Affichage { entier, pourcentage };

// The slider of the settings column: continuous over a real range, carried
// by a QSlider of fine whole steps; a thin track filled with the action
// colour up to a white knob.
class Curseur : public QSlider {
    Q_OBJECT
public:
    static constexpr int pas = 1000;

    Curseur(double min, double max, QWidget* parent = nullptr);

    double min() const { return min_; }
    double max() const { return max_; }
    // The real value of a step, the ends exactly; and the step nearest a value,
    // clamped to the range.
    double valeurDe(int position) const;
    int positionDe(double valeur) const;
    // Where the style places the handle: where the knob is drawn, and where
    // it takes the pointer.
    QRect poignee() const;
    // The fill up to the knob; the action colour unless told otherwise.
    void setTeinte(socleva::Color teinte);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double min_;
    double max_;
    socleva::Color teinte_;
};

// A slider row: the label in 72 points, the slider taking the rest, the value
// text in 40 points at the trailing edge. The value text shows the setting
// itself, also outside the slider's range; the knob then stops at the end.
//
// The row writes the setting at every move of the slider, and reads it back
// when told the settings changed, without ever moving the knob the user is
// dragging nor writing back a value the slider had to clamp.
class CurseurReglage : public QWidget {
    Q_OBJECT
public:
    CurseurReglage(const QString& libelle, Lien<double> lien, double min, double max, Affichage affichage,
                   QWidget* parent = nullptr);

    void rafraichir();
    // The widths of the label and of the value text (72 and 40 unless told).
    void dimensionner(int libelle, int valeur);

    const QString& libelle() const { return libelle_; }
    Curseur* curseur() const { return curseur_; }
    QString texteValeur() const;

    // The value text: a whole number rounded half away from zero, or the
    // value × 100 so rounded followed by " %".
    static QString texte(double valeur, Affichage affichage);

private:
    void deplace(int position);

    QString libelle_;
    Lien<double> lien_;
    Affichage affichage_;
    Curseur* curseur_;
    TexteReglage* titre_;
    TexteReglage* valeur_;
};

}  // namespace pravik
