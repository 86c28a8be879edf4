#pragma once

#include "Pravik/PravikToile/outils/Outil.h"

#include <QWidget>

#include <array>
#include <vector>

namespace pravik {
class Apparition;
class BoutonOutil;
class Pastille;
class Atelier;
}

namespace capture {
class ChoixTampon;

// The strip of annotation tools in a panel's header, on a white capsule: the
// tools the catalogue places on it, the stamp-symbol picker while a stamp
// applies, and six colour swatches while colour applies. Holds no state: the
// active button, the picker and the swatches follow the Atelier.
class BandeOutils : public QWidget {
    Q_OBJECT
public:
    explicit BandeOutils(pravik::Atelier& atelier, QWidget* parent = nullptr);

    // The tools of the strip, in the order of their places in the catalogue.
    static const std::vector<pravik::Outil>& outilsAnnotation();
    // Their places in the preset colours: near-black, red, orange, green, blue, violet.
    static const std::array<int, 6>& nuancesAnnotation();

    const std::vector<pravik::BoutonOutil*>& boutons() const { return boutons_; }
    const std::vector<pravik::Pastille*>& pastilles() const { return pastilles_; }
    ChoixTampon* choixTampon() const { return choixTampon_; }
    // Shown, or on their way in.
    bool choixTamponAffiche() const;
    bool nuancesAffichees() const;

    // The symbol the picker shows: the chosen stamp's, else the tool's.
    QString symboleTampon() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void suivreOutil();
    void suivreCouleur();
    void suivreTampon();

    pravik::Atelier& atelier_;
    std::vector<pravik::BoutonOutil*> boutons_;
    std::vector<pravik::Pastille*> pastilles_;
    ChoixTampon* choixTampon_;
    QWidget* nuances_;
    pravik::Apparition* apparitionTampon_;
    pravik::Apparition* apparitionNuances_;
};

}  // namespace capture
