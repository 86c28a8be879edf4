#pragma once

#include <QWidget>

class QLabel;

namespace pravik {

class Editeur;

// What the right column's "Calques" tab shows until the layers can be listed
// and edited there: the header card with how many paint layers and objects
// the drawing holds (following every change of it), and a card saying the
// list itself is not there yet, so the tab is never a blank.
class AttenteCalques : public QWidget {
public:
    explicit AttenteCalques(Editeur& editeur, QWidget* parent = nullptr);

    // "2 calques", "1 objet": the counts as shown.
    QString texteCalques() const;
    QString texteObjets() const;

private:
    void compter();

    Editeur& editeur_;
    QLabel* calques_;
    QLabel* objets_;
};

}  // namespace pravik
