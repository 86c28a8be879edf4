/*
 * Builds the panel's widgets once, then keeps two one-way flows apart. A click, a drag or a move
 * of the slider goes out to the canvas or the Atelier; the Atelier's signals come back and make
 * the panel read the drawing again. suivreDessin refreshes rows and counts and ends in
 * suivreChoix, which runs alone when just the choice changes. The choice is asked of
 * identifiantChoisi each time; its id may name a layer or an object, and calqueChoisi tells which.
 */
#include "Pravik/panneauCalques/PanneauCalques.h"

#include "SoclevaVelmora/boutons/BoutonPilule.h"
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/buttons/Styles.h"
#include "Pravik/panneauCalques/DelegueCalques.h"
#include "Pravik/panneauCalques/ListeCalques.h"
#include "Pravik/panneauCalques/ModeleCalques.h"
#include "SoclevaVelmora/ciel/Ciel.h"
#include "Pravik/documents/Editeur.h"
#include "SoclevaUI/hints/Hint.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/colonne/CurseurReglage.h"
#include "Pravik/PravikToile/colonne/EnteteColonne.h"
#include "Pravik/PravikToile/colonne/TexteReglage.h"
#include "SoclevaVelmora/style/Velmora.h"
#include "SoclevaUI/theme/Icon.h"
#include "SoclevaUI/theme/Type.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "Pravik/PravikToile/vues/BoutonIcone.h"
#include "Pravik/PravikToile/vues/Theme.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace pravik {

PanneauCalques::PanneauCalques(Editeur& editeur, Atelier& atelier, QWidget* parent)
    : QScrollArea(parent), editeur_(editeur), atelier_(atelier), modele_(new ModeleCalques(this)),
      liste_(new ListeCalques(*modele_))
{
    // The content takes the viewport's width and at least its height; the stretch that ends the
    // pile soaks up the spare height, so the cards stay at the top.
    setWidgetResizable(true);
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the controls inside are the keyboard's stops
    // The bar is hidden, not disabled: its range and value still drive the scrolling, which is why
    // its step is set below.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    auto* carteListe = new QWidget;
    auto* dansListe = new QVBoxLayout(carteListe);
    dansListe->setContentsMargins(8, 8, 8, 8);
    dansListe->addWidget(liste_);

    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(false);
    auto* pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(16, 4, 16, 16);
    pile->setSpacing(12);
    pile->addWidget(creerEntete());
    pile->addWidget(new socleva::CarteVelmora(carteListe, 20));
    pile->addWidget(creerOutils());
    pile->addStretch(1);
    // The scroll area becomes the owner of contenu, whose layout must be in place before this call
    // for it to show.
    setWidget(contenu);
    // A wheel notch moves three rows.
    verticalScrollBar()->setSingleStep(DelegueCalques::pas);

    connect(liste_, &ListeCalques::ligneTouchee, this, [this](int rang) { choisirLigne(modele_->ligne(rang)); });
    connect(liste_, &ListeCalques::oeilTouche, this,
            [this](int rang) { basculerVisibilite(modele_->ligne(rang).calque); });
    // Row 4 dropped as row 1 gives 4 - 1 = 3 steps, positive as in monter; row 1 dropped as row 4
    // gives -3.
    connect(liste_, &ListeCalques::ligneGlissee, this, [this](int de, int vers) {
        // Rows run from the top of the stack down: up the list is up the stack.
        editeur_.vue().calques().deplacerCalque(modele_->ligne(de).id, de - vers);
    });
    // The handlers in this class change no row or count themselves. They rely on these signals, so
    // a change made elsewhere in the program reaches the panel by the same path.
    connect(&atelier, &Atelier::versionChanged, this, &PanneauCalques::suivreDessin);
    connect(&atelier, &Atelier::calqueActifChanged, this, &PanneauCalques::suivreChoix);
    connect(&atelier, &Atelier::selectionChanged, this, &PanneauCalques::suivreChoix);
    // The first fill. It uses the labels, the card and the slider, whose pointers are null until
    // creerEntete and creerOutils have run.
    suivreDessin();
}

PanneauCalques::~PanneauCalques() = default;

QWidget* PanneauCalques::creerEntete()
{
    // The counts are written by suivreDessin, so both labels are kept as members.
    calques_ = new TitreColonne;
    objets_ = new TexteReglage({}, socleva::brumelFont(12, 400), socleva::Velmora::encre());
    auto* resume = new QHBoxLayout;
    resume->setSpacing(10);
    resume->addWidget(calques_, 0, Qt::AlignBottom);
    resume->addStretch(1);
    resume->addWidget(new socleva::PastilleCiel(objets_), 0, Qt::AlignBottom);

    nouveau_ = new socleva::Button(std::make_shared<socleva::BoutonPilule>(false, 34),
                                   {QStringLiteral("Nouveau calque"), socleva::Icon::symbol(QStringLiteral("plus"))});
    socleva::Hint::attach(nouveau_, QStringLiteral("Nouveau calque"),
                          QStringLiteral("Un calque de peinture vide, en haut\u00a0; le pinceau y peint."));
    connect(nouveau_, &QAbstractButton::clicked, this, &PanneauCalques::nouveauCalque);

    auto* entete = new QWidget;
    auto* lignes = new QVBoxLayout(entete);
    lignes->setContentsMargins(22, 22, 22, 18);
    lignes->setSpacing(14);
    lignes->addLayout(resume);
    lignes->addWidget(nouveau_, 0, Qt::AlignLeft);
    return new socleva::EncadreVelmora(Theme::cielCalques(), entete, 0, 22);
}

QWidget* PanneauCalques::creerOutils()
{
    // The opacity runs from 0 to 1 while a QSlider counts in whole positions: valeurDe turns a
    // position into an opacity, positionDe an opacity into a position.
    curseur_ = new Curseur(0, 1);
    curseur_->setAccessibleName(QStringLiteral("Opacité"));
    connect(curseur_, &QSlider::valueChanged, this, [this](int position) {
        // The layer is looked up at each change, not captured, so the one slider serves whichever
        // layer is chosen at that moment and does nothing when the choice is an object.
        if (const moteur::CalquePtr calque = calqueChoisi())
            changerOpacite(curseur_->valeurDe(position), calque);
    });
    // A widget of its own rather than a bare layout, so that suivreChoix can hide the label and
    // the slider together.
    ligneOpacite_ = new QWidget;
    auto* opacite = new QHBoxLayout(ligneOpacite_);
    opacite->setContentsMargins(0, 0, 0, 0);
    opacite->setSpacing(10);
    opacite->addWidget(new TexteReglage(QStringLiteral("Opacité"), socleva::brumelFont(13, 400), socleva::Velmora::encre()));
    opacite->addWidget(curseur_, 1);

    monter_ = boutonIcone(QStringLiteral("arrow.up"), nullptr);
    descendre_ = boutonIcone(QStringLiteral("arrow.down"), nullptr);
    supprimer_ = new socleva::Button(socleva::ButtonStyles::iconDanger(),
                                     {QString(), socleva::Icon::symbol(QStringLiteral("trash"))});
    socleva::Hint::attach(monter_, QStringLiteral("Monter"),
                          QStringLiteral("Passer au-dessus de l'élément d'au-dessus."));
    socleva::Hint::attach(descendre_, QStringLiteral("Descendre"),
                          QStringLiteral("Passer sous l'élément d'en dessous."));
    socleva::Hint::attach(supprimer_, QStringLiteral("Supprimer"), QStringLiteral("Retirer ce calque ou cet objet."));
    connect(monter_, &QAbstractButton::clicked, this, &PanneauCalques::monter);
    connect(descendre_, &QAbstractButton::clicked, this, &PanneauCalques::descendre);
    connect(supprimer_, &QAbstractButton::clicked, this, &PanneauCalques::supprimerElement);
    auto* ordre = new QHBoxLayout;
    ordre->setSpacing(4);
    ordre->addWidget(monter_);
    ordre->addWidget(descendre_);
    ordre->addStretch(1);
    ordre->addWidget(supprimer_);

    auto* outils = new QWidget;
    auto* pile = new QVBoxLayout(outils);
    pile->setContentsMargins(16, 14, 16, 14);
    pile->setSpacing(12);
    pile->addWidget(ligneOpacite_);
    pile->addLayout(ordre);
    carteOutils_ = new socleva::CarteVelmora(outils, 20);
    return carteOutils_;
}

QString PanneauCalques::texteCalques() const { return calques_->texte(); }
QString PanneauCalques::texteObjets() const { return objets_->text(); }

// After every change of the drawing: the rows, the counts, the chosen row's tools.
void PanneauCalques::suivreDessin()
{
    const moteur::Pravik& pravik = editeur_.pravik();
    modele_->reconstruire(lignesCalques(pravik));
    calques_->setTexte(texteCompte(pravik.calques().size(), QStringLiteral("calque"), QStringLiteral("calques")));
    objets_->setText(texteCompte(pravik.objets().size(), QStringLiteral("objet"), QStringLiteral("objets")));
    // Comes after the rows, since repeindre looks for the chosen one in the new list. It is also
    // how an opacity changed without a new choice reaches the slider.
    suivreChoix();
}

// Three cases: no id hides the whole card; an object's id shows the card without the opacity row;
// a layer's id shows both. A repeated run with the same id repaints no row, as setChoisi stops at
// an equal value.
void PanneauCalques::suivreChoix()
{
    const std::optional<QUuid> choisi = identifiantChoisi(atelier_);
    modele_->setChoisi(choisi);
    carteOutils_->setVisible(choisi.has_value());
    const moteur::CalquePtr calque = calqueChoisi();
    ligneOpacite_->setVisible(calque != nullptr);
    // Never moves the knob under the user's hand.
    if (calque && !curseur_->isSliderDown()) {
        // setValue emits valueChanged, whose handler would send this opacity back to the canvas as
        // a new edit, rounded to a whole position. The knob still moves, as the slider redraws
        // itself without the signal.
        const QSignalBlocker silence(curseur_);
        curseur_->setValue(curseur_->positionDe(calque->opacite()));
    }
}

// Searches the paint layers alone, so an object's id ends in null just as a missing choice does.
// Callers use that null to tell the two kinds of row apart.
moteur::CalquePtr PanneauCalques::calqueChoisi() const
{
    const std::optional<QUuid> choisi = identifiantChoisi(atelier_);
    if (!choisi)
        return nullptr;
    // Held in a local so that begin and end belong to the same container, whatever calques()
    // returns.
    const auto calques = editeur_.pravik().calques();
    const auto trouve =
        std::find_if(calques.begin(), calques.end(), [&](const moteur::CalquePtr& c) { return c->id() == *choisi; });
    return trouve == calques.end() ? nullptr : *trouve;
}

void PanneauCalques::nouveauCalque() { editeur_.vue().calques().nouveauCalque(); }

void PanneauCalques::basculerVisibilite(const moteur::CalquePtr& calque)
{
    editeur_.vue().calques().basculerVisibiliteCalque(calque);
}

void PanneauCalques::changerOpacite(double opacite, const moteur::CalquePtr& calque)
{
    editeur_.vue().calques().definirOpaciteCalque(calque, opacite);
}

void PanneauCalques::monter() { deplacer(1); }
void PanneauCalques::descendre() { deplacer(-1); }

// A positive pas goes up the stack, a negative one down. This serves the two buttons, which act on
// the chosen element; a drag names its own row instead.
void PanneauCalques::deplacer(int pas)
{
    if (const std::optional<QUuid> choisi = identifiantChoisi(atelier_))
        editeur_.vue().calques().deplacerCalque(*choisi, pas);
}

void PanneauCalques::supprimerElement()
{
    // The id goes over as it is, an object's as well as a layer's, despite the name of the call.
    if (const std::optional<QUuid> choisi = identifiantChoisi(atelier_))
        editeur_.vue().calques().supprimerCalque(*choisi);
}

// An active layer and a selection on the canvas exclude each other here: each branch clears the
// one before it sets the other, so that identifiantChoisi is not left with two candidates.
void PanneauCalques::choisirLigne(const LigneCalque& ligne)
{
    VueToile& vue = editeur_.vue();
    if (ligne.calque) {
        // An empty set of ids deselects everything; as in the other branch, mettreAJourSelection
        // follows each change of the ids.
        vue.edition().definirIdsSelection({});
        vue.edition().mettreAJourSelection();
        atelier_.setCalqueActif(ligne.id);
        return;
    }
    // From here on the row is an object: no layer stays active, and the selection becomes that
    // single id, replacing whatever was selected.
    atelier_.setCalqueActif(std::nullopt);
    atelier_.choisirOutil(Outil::selection);
    vue.edition().definirIdsSelection({ligne.id});
    vue.edition().mettreAJourSelection();
}

}  // namespace pravik
