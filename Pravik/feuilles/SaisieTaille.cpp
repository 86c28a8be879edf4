/*
 * Holds what the size sheets share: the two pixel fields, the width and height behind them, and
 * the ways to load, change and apply them. Typed and loaded values both pass through the setters,
 * which run the subclass's reaction when a value really changed, while poser stores without it.
 * Only appliquerCommande changes the drawing here, so closing by annulerTaille leaves it alone.
 */
#include "Pravik/feuilles/SaisieTaille.h"

#include <QHBoxLayout>
#include <algorithm>
#include <utility>

#include "SoclevaUI/buttons/Button.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/documents/ProchaineFeuille.h"
#include "Pravik/feuilles/ChampPixels.h"
#include "SoclevaUI/rows/ButtonRow.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

// The layout is installed on the sheet, so the widgets added to it become the sheet's children;
// subclasses append theirs below the height field.
SaisieTaille::SaisieTaille(Editeur& editeur, const QString& titre, const QString& note, QWidget* parent)
    : ContenuFeuille(editeur, parent),
      champLargeur_(new ChampPixels(QStringLiteral("Largeur"))),
      champHauteur_(new ChampPixels(QStringLiteral("Hauteur"))),
      pile_(new QVBoxLayout(this))
{
    pile_->setContentsMargins(0, 0, 0, 0);
    pile_->setSpacing(16);
    pile_->addWidget(ContenuFeuille::titre(titre));
    pile_->addWidget(ContenuFeuille::note(note));
    pile_->addWidget(champLargeur_);
    pile_->addWidget(champHauteur_);
    connect(champLargeur_, &ChampPixels::valeurSaisie, this, &SaisieTaille::setLargeur);
    connect(champHauteur_, &ChampPixels::valeurSaisie, this, &SaisieTaille::setHauteur);
}

void SaisieTaille::setLargeur(std::int64_t valeur)
{
    champLargeur_->setValeur(valeur);
    // The value is stored before the reaction runs, which ends the loop between linked sides: on
    // an 800 × 600 drawing, width 400 sets height 300, which sets width 400 again, now unchanged.
    if (std::exchange(largeur_, valeur) != valeur)
        largeurChangee(valeur);
}

void SaisieTaille::setHauteur(std::int64_t valeur)
{
    champHauteur_->setValeur(valeur);
    if (std::exchange(hauteur_, valeur) != valeur)
        hauteurChangee(valeur);
}

void SaisieTaille::poser(std::int64_t largeur, std::int64_t hauteur)
{
    largeur_ = largeur;
    hauteur_ = hauteur;
    champLargeur_->setValeur(largeur);
    champHauteur_->setValeur(hauteur);
}

void SaisieTaille::chargerTaille()
{
    setLargeur(editeur().pravik().largeur());
    setHauteur(editeur().pravik().hauteur());
}

void SaisieTaille::annulerTaille() { appelerFermer(); }

std::int64_t SaisieTaille::borner(std::int64_t cote) { return std::clamp(cote, coteFeuilleMin, coteFeuilleMax); }

void SaisieTaille::appliquerCommande(const QString& nom, const std::function<void(moteur::Pravik&)>& operation)
{
    editeur().vue().historique().commandeDessinEntier(nom, operation);
    // Comes after the command, so that the fit uses the new size.
    editeur().defilement().ajusterALaFenetre(true);
    appelerFermer();
}

QWidget* SaisieTaille::rangeeActions()
{
    const auto boutons = boutonsAnnulerAppliquer();
    auto* rangee = new QWidget;
    auto* ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addStretch(1);
    ligne->addWidget(new socleva::ButtonRow({boutons[0], boutons[1]}));
    return rangee;
}

void SaisieTaille::showEvent(QShowEvent* evenement)
{
    ContenuFeuille::showEvent(evenement);
    // Only the first show loads, so a later one keeps what was typed. The subclass is complete by
    // then and its reactions run, which they would not from this constructor.
    if (!std::exchange(charge_, true))
        chargerTaille();
}

}  // namespace pravik
