#pragma once

#include <QObject>
#include <cstdint>

class QAction;
class QMenu;

namespace pravik {

class Editeur;
class SuiviEditeur;

// The "Disposition" menu: duplicate the chosen objects, choose them all, and
// their stacking order. Everything but choosing all needs chosen objects.
class MenuDisposition : public QObject {
    Q_OBJECT
public:
    MenuDisposition(SuiviEditeur& suivi, QMenu* menu);

    // Copies land 20 drawing units right and 20 down (y grows upwards).
    static void dupliquer(Editeur& editeur);
    // Every object of the drawing, bottom first, with the selection tool.
    static void choisirTousLesObjets(Editeur& editeur);

private:
    void actualiser();

    SuiviEditeur& suivi_;
    QList<QAction*> avecChoix_;
};

}  // namespace pravik
