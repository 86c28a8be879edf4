#pragma once

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QUuid>

#include <optional>

#include "engine/couleurs/Teinte.h"
#include "engine/objets/Objet.h"
#include "Pravik/PravikToile/outils/Outil.h"
#include "Pravik/PravikToile/outils/ToileOutils.h"
#include "engine/polices/Police.h"

namespace pravik {

// The tool settings of one document window (or one capture annotation panel):
// the current tool and colour, brush, stroke and text options, the stamp, a
// mirror of the canvas's selection, the zoom, the right column's state, the
// active paint layer and the sheet to open. Palette, settings column, canvas
// and menus read and write one shared Atelier.
//
// Each field announces its change through its own signal, only when the new
// value differs from the stored one. Three fields are user preferences, read
// once at creation and written on every assignment, changed or not:
// "lissagePinceau", "calquesVisibles" and "colonneVisible".
class Atelier : public QObject {
    Q_OBJECT
public:
    explicit Atelier(QObject* parent = nullptr);

    Outil outil() const { return outil_; }
    const moteur::Teinte& couleur() const { return couleur_; }
    double taillePinceau() const { return taillePinceau_; }
    double opacite() const { return opacite_; }
    double lissage() const { return lissage_; }
    double epaisseur() const { return epaisseur_; }
    bool plein() const { return plein_; }
    bool bulle() const { return bulle_; }
    moteur::Police police() const { return police_; }
    bool gras() const { return gras_; }
    bool italique() const { return italique_; }
    bool contourTexte() const { return contourTexte_; }
    bool pointilles() const { return pointilles_; }
    bool deuxPointes() const { return deuxPointes_; }
    const QString& tampon() const { return tampon_; }
    double taillePolice() const { return taillePolice_; }
    double tolerance() const { return tolerance_; }
    const std::optional<moteur::Objet>& selection() const { return selection_; }
    int nombreChoisis() const { return nombreChoisis_; }
    double zoom() const { return zoom_; }
    bool zoneChoisie() const { return zoneChoisie_; }
    bool calquesVisibles() const { return calquesVisibles_; }
    bool colonneVisible() const { return colonneVisible_; }
    const std::optional<QUuid>& calqueActif() const { return calqueActif_; }
    int version() const { return version_; }
    std::optional<FeuilleReglage> feuille() const { return feuille_; }

    // Setting a field never reaches the canvas; choisirOutil and
    // choisirCouleur do.
    void setOutil(Outil valeur);
    void setCouleur(const moteur::Teinte& valeur);
    void setTaillePinceau(double valeur);
    void setOpacite(double valeur);
    void setLissage(double valeur);
    void setEpaisseur(double valeur);
    void setPlein(bool valeur);
    void setBulle(bool valeur);
    void setPolice(moteur::Police valeur);
    void setGras(bool valeur);
    void setItalique(bool valeur);
    void setContourTexte(bool valeur);
    void setPointilles(bool valeur);
    void setDeuxPointes(bool valeur);
    void setTampon(const QString& valeur);
    void setTaillePolice(double valeur);
    void setTolerance(double valeur);
    void setSelection(const std::optional<moteur::Objet>& valeur);
    void setNombreChoisis(int valeur);
    void setZoom(double valeur);
    void setZoneChoisie(bool valeur);
    void setCalquesVisibles(bool valeur);
    void setColonneVisible(bool valeur);
    void setCalqueActif(const std::optional<QUuid>& valeur);
    void setVersion(int valeur);
    void setFeuille(std::optional<FeuilleReglage> valeur);

    // The canvas of the same document, held weakly: empty once the canvas is
    // gone. `toile` must implement ToileOutils (Q_INTERFACES).
    ToileOutils* vue() const;
    void definirVue(QObject* toile);

    // Makes `outil` current (announced only when it changes); a paint-area
    // tool empties the canvas's object selection; the canvas is told in every
    // case, the same tool included.
    void choisirOutil(Outil outil);
    // Makes `teinte` current and recolours the selected objects as one undo
    // step "Couleur".
    void choisirCouleur(const moteur::Teinte& teinte);
    // The selected object when it is a stamp (a text that is exactly one of
    // the stamp symbols), else none.
    std::optional<moteur::Objet> tamponChoisi() const;
    // Colour does not apply: the stamp tool with nothing selected, or a stamp
    // selected whatever the tool.
    bool modeTampon() const;

signals:
    void outilChanged();
    void couleurChanged();
    void taillePinceauChanged();
    void opaciteChanged();
    void lissageChanged();
    void epaisseurChanged();
    void pleinChanged();
    void bulleChanged();
    void policeChanged();
    void grasChanged();
    void italiqueChanged();
    void contourTexteChanged();
    void pointillesChanged();
    void deuxPointesChanged();
    void tamponChanged();
    void taillePoliceChanged();
    void toleranceChanged();
    void selectionChanged();
    void nombreChoisisChanged();
    void zoomChanged();
    void zoneChoisieChanged();
    void calquesVisiblesChanged();
    void colonneVisibleChanged();
    void calqueActifChanged();
    void versionChanged();
    void feuilleChanged();

private:
    // Stores `valeur` and emits `signal` when it differs from `champ`.
    template <class T>
    void changer(T& champ, const T& valeur, void (Atelier::*signal)())
    {
        if (champ == valeur)
            return;
        champ = valeur;
        emit(this->*signal)();
    }

    Outil outil_ = Outil::pinceau;
    moteur::Teinte couleur_;
    double taillePinceau_ = 12;
    double opacite_ = 1;
    double lissage_ = 0;
    double epaisseur_ = 6;
    bool plein_ = false;
    bool bulle_ = false;
    moteur::Police police_ = moteur::Police::systeme;
    bool gras_ = false;
    bool italique_ = false;
    bool contourTexte_ = false;
    bool pointilles_ = false;
    bool deuxPointes_ = false;
    QString tampon_;
    double taillePolice_ = 32;
    double tolerance_ = 40;
    std::optional<moteur::Objet> selection_;
    int nombreChoisis_ = 0;
    double zoom_ = 1;
    bool zoneChoisie_ = false;
    bool calquesVisibles_ = false;
    bool colonneVisible_ = true;
    std::optional<QUuid> calqueActif_;
    int version_ = 0;
    std::optional<FeuilleReglage> feuille_;
    QPointer<QObject> vue_;
    QSettings preferences_;
};

}  // namespace pravik
