#include "Pravik/PravikToile/colonne/ColonneOutil.h"

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/colonne/CarteReglage.h"
#include "Pravik/PravikToile/colonne/EnteteColonne.h"
#include "Pravik/PravikToile/colonne/InterrupteurReglage.h"
#include "Pravik/PravikToile/colonne/PileAnimee.h"

#include <QScrollBar>

namespace pravik {

using moteur::Genre;
using moteur::Objet;
using pravik::Atelier;
using pravik::Outil;

ColonneOutil::ColonneOutil(Atelier& atelier, std::function<double()> echelle, QWidget* parent)
    : QScrollArea(parent), atelier_(atelier), echelle_(std::move(echelle)), entete_(new EnteteColonne(atelier, echelle_))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the controls inside are the keyboard's stops
    setWidgetResizable(true);
    setAccessibleName(QStringLiteral("Réglages de l'outil"));

    // The column has no background of its own: the window's shows through.
    auto* contenu = new QWidget;
    pile_ = new PileAnimee(contenu);
    pile_->setContentsMargins(16, 4, 16, 16);
    pile_->setSpacing(12);
    pile_->addWidget(entete_);
    pile_->addStretch(1);
    setWidget(contenu);
    viewport()->setAutoFillBackground(false);

    for (auto signal : {&Atelier::outilChanged, &Atelier::couleurChanged, &Atelier::taillePinceauChanged,
                        &Atelier::opaciteChanged, &Atelier::lissageChanged, &Atelier::epaisseurChanged,
                        &Atelier::pleinChanged, &Atelier::bulleChanged, &Atelier::policeChanged,
                        &Atelier::grasChanged, &Atelier::italiqueChanged, &Atelier::contourTexteChanged,
                        &Atelier::pointillesChanged, &Atelier::deuxPointesChanged, &Atelier::tamponChanged,
                        &Atelier::taillePoliceChanged, &Atelier::toleranceChanged, &Atelier::selectionChanged,
                        &Atelier::nombreChoisisChanged, &Atelier::zoneChoisieChanged})
        connect(&atelier_, signal, this, &ColonneOutil::actualiser);
    actualiser();
}

void ColonneOutil::definirActionsZone(std::function<QWidget*()> fabrique)
{
    actionsZone_ = std::move(fabrique);
    forme_.reset();
    actualiser();
}

Outil ColonneOutil::outilCourant(const Atelier& atelier)
{
    return atelier.selection() ? Outil::selection : atelier.outil();
}

std::optional<Genre> ColonneOutil::genreCourant(const Atelier& atelier)
{
    if (const auto& objet = atelier.selection())
        return objet->genre;
    return pravik::genre(atelier.outil());
}

QStringList ColonneOutil::titresCartes() const
{
    QStringList titres;
    for (const CarteReglage* carte : cartes_)
        titres << carte->titre();
    return titres;
}

ColonneOutil::Forme ColonneOutil::forme() const
{
    return {atelier_.outil(),          outilCourant(atelier_),       genreCourant(atelier_),
            bool(atelier_.selection()), atelier_.nombreChoisis() >= 2, atelier_.modeTampon(),
            atelier_.zoneChoisie()};
}

bool ColonneOutil::enMouvement() const { return pile_->enMouvement(); }

void ColonneOutil::actualiser()
{
    // Nothing glides before the column first shows: there is no place to leave.
    const bool glisser = isVisible() && titreColonne(atelier_) != entete_->titre()->texte();
    const std::vector<QRect> depart = glisser ? pile_->places() : std::vector<QRect>();
    if (forme() != forme_)
        reconstruire();
    entete_->rafraichir();
    for (const auto& rafraichir : rafraichissements_)
        rafraichir();
    if (glisser)
        pile_->animer(depart, animationColonne());
}

void ColonneOutil::reconstruire()
{
    forme_ = forme();
    // A card may be going away from inside one of its own buttons' clicks:
    // it is hidden at once and deleted once the event is over.
    for (CarteReglage* carte : cartes_) {
        pile_->removeWidget(carte);
        carte->hide();
        carte->deleteLater();
    }
    cartes_.clear();
    rafraichissements_.clear();

    for (Carte carte : cartesMontrees().liste())
        ajouterCarte(carte);
    // The new cards take their places now, not at the next turn of the
    // event loop: no frame shows them piled at the origin.
    pile_->activate();
}

Cartes ColonneOutil::cartesMontrees() const
{
    const auto& objet = atelier_.selection();
    Cartes cartes = objet ? pravik::cartesObjet(objet->genre, atelier_.modeTampon()) : fiche(atelier_.outil()).cartes;
    if (objet || atelier_.nombreChoisis() >= 2)
        cartes += Carte::disposition;
    return cartes;
}

CarteReglage* ColonneOutil::section(Carte carte)
{
    // The cards of an object's settings show the kind in force, which the
    // catalogue guarantees to their tools.
    const std::optional<Genre> genre = genreCourant(atelier_);
    switch (carte) {
    case Carte::zone: return sectionZone();
    case Carte::pinceau: return sectionPinceau();
    case Carte::gomme: return sectionGomme();
    case Carte::remplissage: return sectionRemplissage();
    case Carte::pipette: return sectionPipette();
    case Carte::correcteur: return sectionCorrecteur();
    case Carte::trait: return sectionTrait(*genre);
    case Carte::tampon: return sectionTampon();
    case Carte::texte: return sectionTexte(*genre);
    case Carte::cache: return sectionCache(*genre);
    case Carte::selection: return sectionSelection();
    case Carte::couleur: return sectionCouleur();
    case Carte::disposition: return sectionDisposition();
    }
    Q_UNREACHABLE();
    return nullptr;
}

void ColonneOutil::ajouterCarte(Carte sorte)
{
    CarteReglage* carte = section(sorte);
    carte->setObjectName(nomBrut(sorte));
    pile_->insertWidget(pile_->count() - 1, carte);
    carte->show();
    cartes_.push_back(carte);
}

void ColonneOutil::suivre(std::function<void()> rafraichir) { rafraichissements_.push_back(std::move(rafraichir)); }

CurseurReglage* ColonneOutil::curseurReglage(const QString& libelle, Lien<double> lien, double min, double max,
                                             Affichage affichage)
{
    auto* rangee = new CurseurReglage(libelle, std::move(lien), min, max, affichage);
    suivre([rangee] { rangee->rafraichir(); });
    return rangee;
}

QWidget* ColonneOutil::interrupteurReglage(const QString& libelle, Lien<bool> lien)
{
    auto* rangee = new InterrupteurReglage(libelle, std::move(lien));
    suivre([rangee] { rangee->rafraichir(); });
    return rangee;
}

Lien<double> ColonneOutil::lienAtelier(double (Atelier::*lire)() const, void (Atelier::*ecrire)(double))
{
    // The binding holds the Atelier, not the column: GCC 12's undefined-behaviour
    // checks, on a call through a member pointer whose object is reached from a
    // lambda's captured `this`, load that `this` on the virtual-call branch only,
    // and the call then goes through whatever the register held.
    Atelier* atelier = &atelier_;
    return {[atelier, lire] { return std::invoke(lire, *atelier); },
            [atelier, ecrire](const double& v) { std::invoke(ecrire, *atelier, v); }};
}

Lien<double> ColonneOutil::lienReglage(double (Atelier::*lire)() const, void (Atelier::*ecrire)(double),
                                       double Objet::*champ, const QString& nomAction)
{
    return {[this, lire, champ] { return valeurSelectionOuAtelier(lire, champ); },
            [this, ecrire, champ, nomAction](const double& v) { modifierValeur(v, ecrire, champ, nomAction); }};
}

Lien<bool> ColonneOutil::lienReglage(bool (Atelier::*lire)() const, void (Atelier::*ecrire)(bool), bool Objet::*champ,
                                     const QString& nomAction, Concerne concerne)
{
    return {[this, lire, champ] { return valeurSelectionOuAtelier(lire, champ); },
            [this, ecrire, champ, nomAction, concerne](const bool& v) {
                modifierValeur(v, ecrire, champ, nomAction, concerne);
            }};
}

Lien<bool> ColonneOutil::lienReglageOptionnel(bool (Atelier::*lire)() const, void (Atelier::*ecrire)(bool),
                                              std::optional<bool> Objet::*champ, const QString& nomAction)
{
    return {[this, lire, champ] { return valeurSelectionOuAtelier(lire, champ, std::optional<bool>()); },
            [this, ecrire, champ, nomAction](const bool& v) { modifierValeur(v, ecrire, champ, nomAction); }};
}

}  // namespace pravik
