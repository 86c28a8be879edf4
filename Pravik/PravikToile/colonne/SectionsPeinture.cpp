// The cards of the paint-area tools and the colour card.
#include "Pravik/PravikToile/colonne/ColonneOutil.h"

#include "SoclevaVelmora/boutons/BoutonPilule.h"
#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/hints/Hint.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/PravikToile/colonne/CarteReglage.h"
#include "Pravik/PravikToile/colonne/TexteReglage.h"
#include "Pravik/PravikToile/vues/ChoixCouleurLibre.h"
#include "Pravik/PravikToile/vues/Pastille.h"

#include <QGridLayout>

namespace pravik {

using pravik::Atelier;
using pravik::Outil;

// These sliders use lienAtelier, which names a reader and a writer of the tool settings and no
// field of Objet, unlike the links of the stroke and text cards.
CarteReglage* ColonneOutil::sectionPinceau()
{
    auto* carte = new CarteReglage(QStringLiteral("Pinceau"));
    carte->ajouter(curseurReglage(QStringLiteral("Taille"), lienAtelier(&Atelier::taillePinceau, &Atelier::setTaillePinceau),
                                  1, 200));
    // The range starts at 0.05, so the slider runs from 5 % to 100 % and cannot set a fully
    // transparent brush.
    carte->ajouter(curseurReglage(QStringLiteral("Opacité"), lienAtelier(&Atelier::opacite, &Atelier::setOpacite), 0.05,
                                  1, Affichage::pourcentage));
    auto* lissage = curseurReglage(QStringLiteral("Lissage"), lienAtelier(&Atelier::lissage, &Atelier::setLissage), 0, 1,
                                   Affichage::pourcentage);
    socleva::Hint::attach(lissage, QStringLiteral("Lissage"),
                          QStringLiteral("Fluidifie le tracé\u00a0: le trait suit la main avec souplesse et gomme les "
                                         "tremblements."),
                          std::nullopt, socleva::Hint::Edge::top);
    carte->ajouter(lissage);
    return carte;
}

// The eraser reads and writes taillePinceau, the same setting as the brush and the corrector: a
// size set in one card is found in the other two. The ranges differ, though. An eraser of 250 is
// within 1 to 300 here but above the 200 where the other two sliders end.
CarteReglage* ColonneOutil::sectionGomme()
{
    auto* carte = new CarteReglage(QStringLiteral("Gomme"));
    carte->ajouter(curseurReglage(QStringLiteral("Taille"), lienAtelier(&Atelier::taillePinceau, &Atelier::setTaillePinceau),
                                  1, 300));
    return carte;
}

// The tolerance is shared with the wand in sectionZone(), so a change made here holds there as
// well; the two sliders have the same range, 0 to 200.
CarteReglage* ColonneOutil::sectionRemplissage()
{
    auto* carte = new CarteReglage(QStringLiteral("Remplissage"));
    carte->ajouter(curseurReglage(QStringLiteral("Tolérance"), lienAtelier(&Atelier::tolerance, &Atelier::setTolerance),
                                  0, 200));
    return carte;
}

CarteReglage* ColonneOutil::sectionPipette()
{
    auto* carte = new CarteReglage(QStringLiteral("Pipette"));
    carte->ajouter(aideReglage(QStringLiteral("Cliquez sur le pravik pour prendre sa couleur.")));
    return carte;
}

// The size starts at 4 here, against 1 for the brush and the eraser, although all three share one
// setting.
CarteReglage* ColonneOutil::sectionCorrecteur()
{
    auto* carte = new CarteReglage(QStringLiteral("Correcteur"));
    carte->ajouter(curseurReglage(QStringLiteral("Taille"), lienAtelier(&Atelier::taillePinceau, &Atelier::setTaillePinceau),
                                  4, 200));
    carte->ajouter(aideReglage(QStringLiteral("Peignez sur le détail à effacer.")));
    return carte;
}

// The card depends on the tool and on whether an area is chosen, both read once during the build.
// With the wand and a chosen area it holds the tolerance slider and then the area's actions; with
// the lasso and no area, a help line alone.
CarteReglage* ColonneOutil::sectionZone()
{
    auto* carte = new CarteReglage(QStringLiteral("Zone"));
    const Outil outil = atelier_.outil();
    if (outil == Outil::baguette)
        carte->ajouter(curseurReglage(QStringLiteral("Tolérance"),
                                      lienAtelier(&Atelier::tolerance, &Atelier::setTolerance), 0, 200));
    // The actions take the place of the help line. Both conditions count: with an area chosen but
    // no actionsZone_ set, the card falls through to the help line instead of calling an empty
    // function.
    if (atelier_.zoneChoisie() && actionsZone_) {
        carte->ajouter(actionsZone_());
        return carte;
    }
    // The rectangle sentence is the default: any tool that is neither the lasso nor the wand gets
    // it.
    const QString phrase = outil == Outil::lasso      ? QStringLiteral("Entourez une zone de la peinture.")
                         : outil == Outil::baguette ? QStringLiteral("Cliquez sur une couleur de la peinture.")
                                                    : QStringLiteral("Tracez un rectangle sur la peinture.");
    carte->ajouter(aideReglage(phrase));
    return carte;
}

// The selected object's colour comes before the tool's, in the same way as tamponMontre() does for
// stamps. The swatches and the free colour panel both start from this value.
moteur::Teinte ColonneOutil::couleurMontree() const
{
    const auto& objet = atelier_.selection();
    return objet ? objet->couleur : atelier_.couleur();
}

// Lays the palette out ten to a row, under a header given the "Autre…" button. That button is made
// first because the card's constructor takes it.
CarteReglage* ColonneOutil::sectionCouleur()
{
    auto* autre = new socleva::Button(std::make_shared<socleva::BoutonPilule>(false, 28), {QStringLiteral("Autre…"), {}});
    connect(autre, &QAbstractButton::clicked, this, &ColonneOutil::ouvrirCouleurLibreColonne);
    auto* carte = new CarteReglage(QStringLiteral("Couleur"), autre);

    auto* grille = new QWidget;
    auto* cases = new QGridLayout(grille);
    cases->setContentsMargins(0, 0, 0, 0);
    cases->setHorizontalSpacing(4);
    cases->setVerticalSpacing(6);
    const auto& couleurs = pravik::nuancierEtendu();
    std::vector<Pastille*> pastilles;
    for (std::size_t i = 0; i < couleurs.size(); ++i) {
        // The mark is already right at construction; the function given to suivre() below keeps it
        // right afterwards.
        auto* pastille = new Pastille(couleurs[i], couleurs[i] == couleurMontree());
        connect(pastille, &QAbstractButton::clicked, this,
                [this, teinte = couleurs[i]] { choisirTeinteColonne(teinte); });
        // Swatch 23 goes to row 2, column 3, counting from 0.
        cases->addWidget(pastille, int(i / 10), int(i % 10), Qt::AlignCenter);
        pastilles.push_back(pastille);
    }
    for (int c = 0; c < 10; ++c) {
        cases->setColumnStretch(c, 1);
        cases->setColumnMinimumWidth(c, 10);
    }
    // Swatches are compared by colour, not by position. A free colour that is not in the palette
    // leaves all of them unmarked, and a colour listed twice would be marked twice.
    suivre([this, pastilles] {
        const moteur::Teinte montree = couleurMontree();
        for (Pastille* p : pastilles)
            p->setChoisie(p->teinte() == montree);
    });
    carte->ajouter(grille);
    return carte;
}

void ColonneOutil::choisirTeinteColonne(const moteur::Teinte& teinte) { atelier_.choisirCouleur(teinte); }

void ColonneOutil::ouvrirCouleurLibreColonne()
{
    // The panel outlives the column: it writes to the tool settings, which the
    // document keeps, and forgets them once they are gone.
    Atelier* atelier = &atelier_;
    // The starting colour is worked out once, at opening. The handler captures the settings'
    // pointer and not `this`, so it can still run after the column is destroyed.
    ChoixCouleurLibre::partage().montrerPanneauCouleurs(couleurMontree(), atelier,
                                                        [atelier](const moteur::Teinte& t) { atelier->choisirCouleur(t); });
}

}  // namespace pravik
