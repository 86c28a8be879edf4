#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace pravik {

class Editeur;
class SuiviEditeur;

// The View menu: zoom in fixed steps, actual size, fit to the window, and the
// panels of the right column. No item is ever disabled: with no document in
// front they do nothing, and the panel items show their default wording.
class MenuZoom : public QObject {
    Q_OBJECT
public:
    MenuZoom(SuiviEditeur& suivi, QMenu* menu);

    static void tailleReelle(Editeur& editeur);
    static void tailleFenetre(Editeur& editeur);
    // Showing either panel always shows the column.
    static void basculerCalques(Editeur& editeur);
    static void basculerColonne(Editeur& editeur);

private:
    void actualiser();

    SuiviEditeur& suivi_;
    QAction* calques_;
    QAction* colonne_;
};

}  // namespace pravik
