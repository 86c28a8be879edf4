#pragma once

#include "engine/objets/Genre.h"
#include "engine/objets/Objet.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/colonne/CurseurReglage.h"
#include "Pravik/PravikToile/colonne/Lien.h"

#include <QScrollArea>

#include <functional>
#include <optional>
#include <vector>

namespace pravik {

class EnteteColonne;
class CarteReglage;
class Pastille;
class PileAnimee;

// The tool-settings column at the right of a document window: a header card
// saying what is being set, then the cards of the tool in force or of the
// selected objects, in a vertical scroll view without scroll bars.
//
// Every control writes the tool settings first, so that the next object drawn
// gets the value, then the selected objects through the canvas, as one undo
// step named after the control. The cards are rebuilt only when the tool, the
// kind in force or the selection's shape changes; a value changing (a slider
// being dragged, the selection's object rewritten) only refreshes the
// controls, so that nothing is rebuilt under the pointer. A change of title
// (another tool, another selection) makes the header and the cards glide from
// where they showed to their new places.
class ColonneOutil : public QScrollArea {
    Q_OBJECT
public:
    // `echelle` gives the drawing's scale factor (positive): sizes are stored
    // in drawing pixels and shown in points.
    ColonneOutil(pravik::Atelier& atelier, std::function<double()> echelle, QWidget* parent = nullptr);

    // What builds the document window's zone action bar, shown in the "Zone"
    // card while a paint zone is selected. Without it the card shows the help
    // sentence.
    void definirActionsZone(std::function<QWidget*()> fabrique);

    // The tool whose cards show (the selection tool while an object is
    // selected) and the kind in force (the selected object's, else the tool's).
    static pravik::Outil outilCourant(const pravik::Atelier& atelier);
    static std::optional<moteur::Genre> genreCourant(const pravik::Atelier& atelier);

    EnteteColonne* entete() const { return entete_; }
    const std::vector<CarteReglage*>& cartes() const { return cartes_; }
    // Whether the header and the cards are still gliding to their places
    // after a change of title.
    bool enMouvement() const;
    QStringList titresCartes() const;

    // Binding of a setting kept by the tool settings and by the objects: reads
    // the selected object's field while one is selected, else the tool
    // setting's; writes both. `concerne`, when given, picks the selected
    // objects the setting belongs to.
    using Concerne = std::function<bool(const moteur::Objet&)>;
    Lien<double> lienReglage(double (pravik::Atelier::*lire)() const, void (pravik::Atelier::*ecrire)(double),
                             double moteur::Objet::*champ, const QString& nomAction);
    Lien<bool> lienReglage(bool (pravik::Atelier::*lire)() const, void (pravik::Atelier::*ecrire)(bool),
                           bool moteur::Objet::*champ, const QString& nomAction, Concerne concerne = {});
    // The same for a setting an object holds only once set: an object without
    // it shows the tool setting.
    Lien<bool> lienReglageOptionnel(bool (pravik::Atelier::*lire)() const, void (pravik::Atelier::*ecrire)(bool),
                                    std::optional<bool> moteur::Objet::*champ, const QString& nomAction);

private:
    // What the choice of cards depends on; the cards are rebuilt when it changes.
    struct Forme {
        pravik::Outil outil;
        pravik::Outil outilCourant;
        std::optional<moteur::Genre> genre;
        bool choisi;
        bool plusieurs;
        bool modeTampon;
        bool zoneChoisie;
        bool operator==(const Forme&) const = default;
    };
    Forme forme() const;
    void actualiser();
    void reconstruire();

    // The cards in force: the selected object's kind's, else the tool's,
    // with the arrangement card while objects are selected.
    Cartes cartesMontrees() const;
    CarteReglage* section(Carte carte);

    // Cards of the paint-area tools.
    CarteReglage* sectionPinceau();
    CarteReglage* sectionGomme();
    CarteReglage* sectionRemplissage();
    CarteReglage* sectionPipette();
    CarteReglage* sectionCorrecteur();
    CarteReglage* sectionZone();
    CarteReglage* sectionCouleur();
    moteur::Teinte couleurMontree() const;
    void choisirTeinteColonne(const moteur::Teinte& teinte);
    void ouvrirCouleurLibreColonne();

    // Cards of the objects.
    CarteReglage* sectionTrait(moteur::Genre genre);
    CarteReglage* sectionTampon();
    QString tamponMontre() const;
    void choisirTampon(const QString& symbole);
    CarteReglage* sectionCache(moteur::Genre genre);
    CarteReglage* sectionSelection();
    CarteReglage* sectionDisposition();
    CarteReglage* sectionTexte(moteur::Genre genre);
    QWidget* reglagesPolice();

    // Building blocks bound to the settings and refreshed with them.
    CurseurReglage* curseurReglage(const QString& libelle, Lien<double> lien, double min, double max,
                                   Affichage affichage = Affichage::entier);
    QWidget* interrupteurReglage(const QString& libelle, Lien<bool> lien);
    Lien<double> lienAtelier(double (pravik::Atelier::*lire)() const, void (pravik::Atelier::*ecrire)(double));
    void ajouterCarte(Carte carte);
    void suivre(std::function<void()> rafraichir);

    // The selected object's field while one is selected, else the tool
    // setting. For a field an object may lack: the object's value when it has
    // one, else `defaut` when given, else the tool setting.
    template <class T>
    T valeurSelectionOuAtelier(T (pravik::Atelier::*lire)() const, T moteur::Objet::*champ) const
    {
        const auto& objet = atelier_.selection();
        return objet ? (*objet).*champ : (atelier_.*lire)();
    }
    template <class T>
    T valeurSelectionOuAtelier(T (pravik::Atelier::*lire)() const, std::optional<T> moteur::Objet::*champ,
                               std::optional<T> defaut) const
    {
        const auto& objet = atelier_.selection();
        if (!objet)
            return (atelier_.*lire)();
        return ((*objet).*champ).value_or(defaut.value_or((atelier_.*lire)()));
    }

    // Writes the tool setting, then the field of every selected object (of
    // those `concerne` picks, when given) as one undo step `nomAction`.
    template <class T, class C>
    void modifierValeur(const T& valeur, void (pravik::Atelier::*ecrire)(T), C moteur::Objet::*champ,
                        const QString& nomAction, const Concerne& concerne = {})
    {
        (atelier_.*ecrire)(valeur);
        if (pravik::ToileOutils* toile = atelier_.vue())
            toile->modifierSelection(nomAction, [valeur, champ, concerne](moteur::Objet& o) {
                if (!concerne || concerne(o))
                    o.*champ = valeur;
            });
    }

    pravik::Atelier& atelier_;
    std::function<double()> echelle_;
    std::function<QWidget*()> actionsZone_;
    EnteteColonne* entete_;
    QWidget* cartesConteneur_ = nullptr;
    PileAnimee* pile_;
    std::vector<CarteReglage*> cartes_;
    std::vector<std::function<void()>> rafraichissements_;
    std::optional<Forme> forme_;
};

}  // namespace pravik
