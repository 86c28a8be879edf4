#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace pravik {

class Editeur;
class SuiviEditeur;

// The Edit menu's zone items: select the whole sheet, deselect, invert.
// None is an undo step. Inverting with no zone selects the whole sheet, as
// the canvas reads it, so the item stays on with or without a zone.
class MenuSelectionZone : public QObject {
    Q_OBJECT
public:
    MenuSelectionZone(SuiviEditeur& suivi, QMenu* menu);

    // A text field being edited selects all its text instead.
    static void toutSelectionner(Editeur* editeur);
    static void deselectionner(Editeur& editeur);
    static void inverserSelection(Editeur& editeur);

private:
    void actualiser();

    SuiviEditeur& suivi_;
    QAction* deselectionner_;
    QAction* inverser_;
};

}  // namespace pravik
