#pragma once

#include <QDialog>

#include "Pravik/PravikToile/outils/Outil.h"

namespace pravik {

class ContenuFeuille;
class Editeur;

// The adjustment sheet over a document window, window-modal: the sheet for
// `reglage`, made afresh with its initial state, in one frame for all three
// (24 points of padding, 420 points wide, as high as its content, the page's
// look). Return applies the sheet, Escape cancels it; the sheet closes itself
// through `fermer`. No title bar content, no close button of its own.
class FeuilleReglageVue : public QDialog {
    Q_OBJECT
public:
    FeuilleReglageVue(FeuilleReglage reglage, Editeur& editeur, QWidget* parent);

    static constexpr int largeur = 420;
    static constexpr int marge = 24;

    FeuilleReglage reglage() const { return reglage_; }
    ContenuFeuille* contenu() const { return contenu_; }

protected:
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    ContenuFeuille* contenuFeuille(Editeur& editeur);

    FeuilleReglage reglage_;
    ContenuFeuille* contenu_;
};

}  // namespace pravik
