#pragma once

#include <QString>
#include <QWidget>

namespace socleva {
class BarreOngletsVelmora;
}

namespace socleva {
class Button;
}

namespace pravik {

class Annulations;
class Editeur;
class Zoom;

// The toolbar of a document window: undo, redo and the zoom control in the
// centre; "Capture", "Exporter" and the "Outil" / "Calques" tabs at the
// trailing end. The tabs choose what the right column shows and bring it back
// when it is hidden. It keeps no state of its own.
class BarreHaut : public QWidget {
    Q_OBJECT
public:
    enum class Onglet { outil, calques };

    BarreHaut(Editeur& editeur, Annulations& annulations, QWidget* parent = nullptr);

    Onglet ongletChoisi() const;
    void choisirOnglet(Onglet onglet);
    void exporterDepuisFenetre();

    socleva::Button* boutonAnnuler() const { return annuler_; }
    socleva::Button* boutonRetablir() const { return retablir_; }
    socleva::BarreOngletsVelmora* onglets() const { return onglets_; }
    Zoom* zoom() const { return zoom_; }

private:
    Editeur& editeur_;
    socleva::Button* annuler_;
    socleva::Button* retablir_;
    Zoom* zoom_;
    socleva::Button* capture_;
    socleva::Button* exporter_;
    socleva::BarreOngletsVelmora* onglets_;
};

}  // namespace pravik
