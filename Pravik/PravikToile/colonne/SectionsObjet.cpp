// The cards of vector objects: stroke, stamps, hiding boxes, the selection
// tool's help and the arrangement of the selected objects.
#include "Pravik/PravikToile/colonne/ColonneOutil.h"

#include "SoclevaVelmora/boutons/BoutonPilule.h"
#include "SoclevaUI/buttons/Button.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/PravikToile/colonne/BoutonTampon.h"
#include "Pravik/PravikToile/colonne/CarteReglage.h"
#include "Pravik/PravikToile/colonne/StylesReglage.h"
#include "Pravik/PravikToile/colonne/TexteReglage.h"
#include "SoclevaUI/rows/ButtonRow.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace pravik {

using moteur::Genre;
using moteur::Objet;
using pravik::Atelier;

namespace {

// Every genre other than flou and pixels gets the title "Cache", so a new hiding genre needs its
// own case here to have its own name.
QString titreCache(Genre g)
{
    return g == Genre::flou ? QStringLiteral("Flou") : g == Genre::pixels ? QStringLiteral("Pixels") : QStringLiteral("Cache");
}

}  // namespace

// Thickness and dashes are there for every genre; the tests add the rest. An ellipse gets
// thickness, fill and dashes; an arrow gets thickness, dashes, two heads and a help line; a plain
// line gets thickness, dashes and the help line.
CarteReglage* ColonneOutil::sectionTrait(Genre genre)
{
    auto* carte = new CarteReglage(QStringLiteral("Trait"));
    carte->ajouter(curseurReglage(QStringLiteral("Épaisseur"),
                                  lienReglage(&Atelier::epaisseur, &Atelier::setEpaisseur, &Objet::epaisseur,
                                              QStringLiteral("Épaisseur")),
                                  1, 60));
    if (genre == Genre::cadre || genre == Genre::ellipse)
        // A text keeps its bubble in the same field: filling shapes must
        // leave the texts chosen with them alone.
        carte->ajouter(interrupteurReglage(
            QStringLiteral("Plein"), lienReglage(&Atelier::plein, &Atelier::setPlein, &Objet::plein, QStringLiteral("Plein"),
                                                 [](const Objet& o) { return o.genre == Genre::cadre || o.genre == Genre::ellipse; })));
    carte->ajouter(interrupteurReglage(QStringLiteral("Pointillés"),
                                       lienReglageOptionnel(&Atelier::pointilles, &Atelier::setPointilles,
                                                            &Objet::pointilles, QStringLiteral("Pointillés"))));
    if (genre == Genre::fleche)
        carte->ajouter(interrupteurReglage(QStringLiteral("Deux pointes"),
                                           lienReglageOptionnel(&Atelier::deuxPointes, &Atelier::setDeuxPointes,
                                                                &Objet::deuxPointes, QStringLiteral("Deux pointes"))));
    // The help line is picked once, while the card is built, and no suivre() refreshes it. Its
    // wording therefore stays as it is until the card is built again, even if an object is
    // selected meanwhile.
    if (genre == Genre::ligne || genre == Genre::fleche)
        carte->ajouter(aideReglage(atelier_.selection()
                                       ? QStringLiteral("Tirez le point du milieu pour courber la flèche.")
                                       : QStringLiteral("Maj\u00a0: à l'horizontale, à la verticale ou en biais.")));
    return carte;
}

// A chosen stamp wins over the tool's own symbol, so the grid marks what the selected object shows
// and falls back to the symbol of the next stamp.
QString ColonneOutil::tamponMontre() const
{
    if (const auto choisi = atelier_.tamponChoisi())
        return choisi->texte;
    return atelier_.tampon();
}

// Lays the symbols out six to a row. Clicks go through choisirTampon(), while the mark on the
// current symbol is set by the refresh function and not by the click itself.
CarteReglage* ColonneOutil::sectionTampon()
{
    auto* carte = new CarteReglage(QStringLiteral("Tampon"));
    auto* grille = new QWidget;
    auto* cases = new QGridLayout(grille);
    cases->setContentsMargins(0, 0, 0, 0);
    cases->setSpacing(4);
    std::vector<BoutonTampon*> boutons;
    const auto& symboles = pravik::tampons();
    for (std::size_t i = 0; i < symboles.size(); ++i) {
        auto* bouton = new BoutonTampon(symboles[i]);
        // The symbol is copied into the handler, which so depends neither on the loop index nor on
        // the list.
        connect(bouton, &QAbstractButton::clicked, this, [this, s = symboles[i]] { choisirTampon(s); });
        // Row and column come from the index: symbol 7 goes to row 1, column 1, counting from 0.
        cases->addWidget(bouton, int(i / 6), int(i % 6));
        boutons.push_back(bouton);
    }
    // The six columns share the width equally, and do so even if there are fewer than six symbols,
    // since the stretch is set on columns and not on buttons.
    for (int c = 0; c < 6; ++c) {
        cases->setColumnStretch(c, 1);
        cases->setColumnMinimumWidth(c, 10);
    }
    // One function refreshes the whole grid, so the old mark goes as the new one comes. If the
    // shown symbol is not in the list, no button is marked.
    suivre([this, boutons] {
        const QString montre = tamponMontre();
        for (BoutonTampon* b : boutons)
            b->setChoisi(b->symbole() == montre);
    });
    carte->ajouter(grille);
    return carte;
}

// The tool setting is written first and in every case, so the next stamp takes the symbol even
// when nothing is selected. The selection is changed only if a stamp is chosen and a view exists.
void ColonneOutil::choisirTampon(const QString& symbole)
{
    atelier_.setTampon(symbole);
    if (!atelier_.tamponChoisi())
        return;
    if (pravik::ToileOutils* toile = atelier_.vue())
        // Only the stamps among the chosen objects become the new symbol: a
        // text chosen with them keeps its words.
        toile->modifierSelection(QStringLiteral("Tampon"), [symbole](Objet& o) {
            if (o.genre == Genre::texte && pravik::estTampon(o.texte))
                o.texte = symbole;
        });
}

// Both help lines are fixed when the card is built: the first depends on whether an object is
// selected at that moment, the second is the same for the three titles.
CarteReglage* ColonneOutil::sectionCache(Genre genre)
{
    auto* carte = new CarteReglage(titreCache(genre));
    carte->ajouter(aideReglage(atelier_.selection() ? QStringLiteral("Tirez les poignées pour agrandir la zone.")
                                                    : QStringLiteral("Tracez une zone à cacher.")));
    carte->ajouter(aideReglage(
        QStringLiteral("À la copie ou à l'export, l'image est aplatie\u00a0: ce qui est caché ne peut pas être retrouvé.")));
    return carte;
}

CarteReglage* ColonneOutil::sectionSelection()
{
    auto* carte = new CarteReglage(QStringLiteral("Sélection"));
    carte->ajouter(aideReglage(
        QStringLiteral("Cliquez sur une forme, une flèche ou un texte pour le modifier. Maj\u00a0: en choisir plusieurs.")));
    return carte;
}

// Actions on the selection, with no value to show: nothing here is registered with suivre(). Each
// button asks for the view when it is clicked.
CarteReglage* ColonneOutil::sectionDisposition()
{
    auto* carte = new CarteReglage(QStringLiteral("Disposition"));
    // The view is looked up at each click instead of being captured, since vue() can be null and
    // may differ from the one present when the card was built. Without a view the click does
    // nothing. The action is copied into the handler because the parameter ends with this call.
    const auto pilule = [this](const QString& titre, std::function<void(pravik::ToileOutils&)> action) {
        auto* bouton = new socleva::Button(socleva::BoutonPilule::piluleBlanche(), {titre, {}});
        connect(bouton, &QAbstractButton::clicked, this, [this, action] {
            if (pravik::ToileOutils* toile = atelier_.vue())
                action(*toile);
        });
        return bouton;
    };
    carte->ajouter(new socleva::ButtonRow({
        pilule(QStringLiteral("Dupliquer"), [](pravik::ToileOutils& t) { t.dupliquer(true, 20, -20); }),
        pilule(QStringLiteral("Devant"), [](pravik::ToileOutils& t) { t.changerOrdre(pravik::Ordre::premierPlan); }),
        pilule(QStringLiteral("Derrière"), [](pravik::ToileOutils& t) { t.changerOrdre(pravik::Ordre::arrierePlan); }),
    }));
    // The button style gives no colour of its own to this text: the destructive flag is what makes
    // StyleTexteSeul paint it in the danger colour instead of ink.
    auto* supprimer = new socleva::Button(std::make_shared<StyleTexteSeul>(), {QStringLiteral("Supprimer"), {}});
    supprimer->setDestructive(true);
    connect(supprimer, &QAbstractButton::clicked, this, [this] {
        if (pravik::ToileOutils* toile = atelier_.vue())
            toile->supprimerSelection();
    });
    carte->ajouter(supprimer);
    return carte;
}

}  // namespace pravik
