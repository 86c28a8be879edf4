#pragma once

#include <QWidget>

namespace pravik {

class Editeur;

// The zone action bar of the tool-settings column: "Copier", "Couper",
// "Effacer", "Recadrer" and "Inverser" on the zone of the window's drawing,
// one below the other. Shown only while there is a zone.
class ActionsZone : public QWidget {
    Q_OBJECT
public:
    explicit ActionsZone(Editeur& editeur, QWidget* parent = nullptr);

    static void copierZone(Editeur& editeur);
    static void couperZone(Editeur& editeur);
    static void effacerZone(Editeur& editeur);
    // Crops to the zone's bounding rectangle; nothing without a zone.
    static void recadrerZone(Editeur& editeur);
    static void inverserZone(Editeur& editeur);
};

}  // namespace pravik
