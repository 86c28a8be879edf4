#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <vector>

namespace pravik {

class Pastille;
class Atelier;

// The colour block under the tool palette: a 40-point swatch of the current
// colour, which opens the free colour panel, above the ten preset swatches in
// rows of three. Every choice goes through Atelier::choisirCouleur, so that it
// also recolours the selected objects.
class NuancierVertical : public QWidget {
    Q_OBJECT
public:
    explicit NuancierVertical(pravik::Atelier& atelier, QWidget* parent = nullptr);

    QAbstractButton* boutonCouleur() const { return bouton_; }
    const std::vector<Pastille*>& pastilles() const { return pastilles_; }

private:
    void suivreCouleur();
    void ouvrirPanneau();

    pravik::Atelier& atelier_;
    QAbstractButton* bouton_;
    std::vector<Pastille*> pastilles_;
};

}  // namespace pravik
