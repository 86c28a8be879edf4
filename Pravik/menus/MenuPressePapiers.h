#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace pravik {

class Editeur;
class SuiviEditeur;

// The Edit menu's "Couper", "Copier", "Coller" and "Supprimer". A text field
// being edited takes the first three; otherwise they act on the focused
// drawing. The copy item names what it will copy.
class MenuPressePapiers : public QObject {
    Q_OBJECT
public:
    MenuPressePapiers(SuiviEditeur& suivi, QMenu* menu);

    // "Copier" with objects chosen, "Copier la sélection" with a pixel zone,
    // else "Copier l'image" (also with no editor).
    static QString titreCopier(const Editeur* editeur);

    // A text field being edited anywhere in the program, also the field of
    // a text object edited on the canvas, takes the command (a slot name such
    // as "copy"); whether there was one.
    static bool parChampTexte(const char* commande);

    static void couper(Editeur* editeur);
    static void copier(Editeur* editeur);
    static void coller(Editeur* editeur);

private:
    void actualiser();

    SuiviEditeur& suivi_;
    QAction* copier_;
    QAction* supprimer_;
};

}  // namespace pravik
