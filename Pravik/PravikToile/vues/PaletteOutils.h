#pragma once

#include "Pravik/PravikToile/outils/Outil.h"

#include <QScrollArea>

#include <array>
#include <vector>

namespace pravik {
class NuancierVertical;

class Apparition;
class BoutonOutil;
class Atelier;

// The narrow column of tool buttons at the left of a document window: the
// 20 tools in four groups on a card, and under it the swatch card, except in
// stamp mode where colour does not apply. Holds no state: the active button
// and the swatch card follow the Atelier. 102 points wide at every height;
// when the window is too short, scrolls vertically with no scroll bar.
class PaletteOutils : public QScrollArea {
    Q_OBJECT
public:
    explicit PaletteOutils(pravik::Atelier& atelier, QWidget* parent = nullptr);

    // The groups, in order: selection, painting, drawing, marking.
    static const std::array<std::vector<pravik::Outil>, 4>& groupes();

    const std::vector<BoutonOutil*>& boutons() const { return boutons_; }
    BoutonOutil* bouton(pravik::Outil outil) const;
    QWidget* carteOutils() const { return carteOutils_; }
    QWidget* carteNuancier() const { return carteNuancier_; }
    // Whether the swatch card is shown, or on its way in (false while it fades out).
    bool nuancierAffiche() const;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* construireGroupes();
    void suivreOutil();
    void suivreModeTampon();

    pravik::Atelier& atelier_;
    std::vector<BoutonOutil*> boutons_;
    QWidget* carteOutils_ = nullptr;
    QWidget* carteNuancier_ = nullptr;
    Apparition* apparition_ = nullptr;
};

}  // namespace pravik
