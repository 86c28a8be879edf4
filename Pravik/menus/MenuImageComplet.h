#pragma once

#include <QObject>

#include "engine/modele/Fond.h"
#include "engine/modele/Rotation.h"
#include "Pravik/PravikToile/outils/Outil.h"

class QAction;
class QMenu;

namespace pravik {

class Editeur;
class SuiviEditeur;
class VueToile;

// The "Image" menu: crop to the zone, the three adjustment sheets, turns and
// flips, the automatic adjustment, subject lifting, background removal and
// the sheet's background, each on the focused drawing. The changes of the
// whole drawing are one undo step each. Only the crop needs a zone; the
// lifting items wait while a lifting runs on the drawing.
class MenuImageComplet : public QObject {
    Q_OBJECT
public:
    MenuImageComplet(SuiviEditeur& suivi, QMenu* menu);

    static void pivoter(VueToile& toile, moteur::Rotation rotation);
    // true: left and right change places; false: top and bottom.
    static void retourner(VueToile& toile, bool horizontal);
    static void reglageAutomatique(VueToile& toile);
    // The subject becomes the zone (no undo step); a notice when there is none.
    static void detourerSujet(VueToile& toile);
    // Everything but the subject cleared on a transparent sheet, as one step;
    // a notice when there is no subject.
    static void supprimerArrierePlan(VueToile& toile);
    static void ouvrirFeuille(Editeur& editeur, FeuilleReglage feuille);
    static void changerFond(Editeur& editeur, moteur::Fond fond);

private:
    void actualiser();

    SuiviEditeur& suivi_;
    QAction* recadrer_;
    QList<QAction*> detourage_;
};

}  // namespace pravik
