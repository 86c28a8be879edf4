// The text card: size of texts and step numbers; family, bold, italic,
// bubble and outline of ordinary texts.
#include "Pravik/PravikToile/colonne/ColonneOutil.h"

#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/hints/Hint.h"
#include "Pravik/PravikToile/colonne/CarteReglage.h"
#include "Pravik/PravikToile/colonne/StylesReglage.h"
#include "SoclevaUI/rows/SegmentedRow.h"
#include "SoclevaUI/theme/Appearance.h"
#include "SoclevaUI/theme/Type.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace pravik {

using moteur::Genre;
using moteur::Objet;
using moteur::Police;
using pravik::Atelier;

// Every genre starts with the size slider, and the genre decides what follows it. With
// Genre::numero the title is "Numéro" and the slider stands alone; with Genre::texte the font row,
// the bubble switch and the outline switch come below it, in that order.
CarteReglage* ColonneOutil::sectionTexte(Genre genre)
{
    auto* carte = new CarteReglage(genre == Genre::numero ? QStringLiteral("Numéro") : QStringLiteral("Texte"));
    carte->ajouter(curseurReglage(QStringLiteral("Taille"),
                                  lienReglage(&Atelier::taillePolice, &Atelier::setTaillePolice, &Objet::taillePolice,
                                              QStringLiteral("Taille du texte")),
                                  8, 300));
    // Step numbers stop here, and so do texts while the stamp mode is on: a card for Genre::texte
    // with modeTampon() true holds the size slider alone. Rows added above this test show in those
    // cases too, rows added below it do not.
    if (genre != Genre::texte || atelier_.modeTampon())
        return carte;
    carte->ajouter(reglagesPolice());
    // A text keeps its bubble in its `plein` field: shapes chosen with it must
    // not be filled by it.
    carte->ajouter(interrupteurReglage(
        QStringLiteral("Bulle"), lienReglage(&Atelier::bulle, &Atelier::setBulle, &Objet::plein, QStringLiteral("Bulle"),
                                             [](const Objet& o) { return o.genre == Genre::texte; })));
    // The switch is held in a variable before it joins the card because the hint needs the widget
    // itself to attach to.
    QWidget* contour = interrupteurReglage(QStringLiteral("Contour"),
                                           lienReglageOptionnel(&Atelier::contourTexte, &Atelier::setContourTexte,
                                                                &Objet::contour, QStringLiteral("Contour")));
    socleva::Hint::attach(contour, QStringLiteral("Contour"),
                          QStringLiteral("Un contour blanc autour des lettres, pour lire le texte sur une photo."),
                          std::nullopt, socleva::Hint::Edge::top);
    carte->ajouter(contour);
    return carte;
}

// Builds one row: the family menu, then the bold and italic letters. Each control has two paths, a
// user signal that writes the value and a function given to suivre() that reads it back, so a new
// control needs both or it shows an outdated state.
QWidget* ColonneOutil::reglagesPolice()
{
    auto* rangee = new QWidget;
    auto* ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(8);

    auto* familles = new QComboBox;
    familles->setAccessibleName(QStringLiteral("Police"));
    // Each entry carries its Police as an integer in the item data. Writing and reading go through
    // that data and not through the row number, so the order of the list can change freely.
    for (Police p : moteur::toutesLesPolices)
        familles->addItem(moteur::nom(p), int(p));
    familles->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    familles->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    familles->setFont(socleva::brumelFont(13, 400));
    socleva::habillerMenu(familles);
    // The menu's dressing is applied again whenever the appearance changes. With the box as
    // context object, the connection ends when the box is destroyed and the captured pointer is
    // not used after that.
    connect(&socleva::Appearance::shared(), &socleva::Appearance::changed, familles,
            [familles] { socleva::habillerMenu(familles); });
    // QComboBox emits activated for a choice made by the user, not for setCurrentIndex(), so the
    // refresh below cannot come back here and write a value.
    connect(familles, &QComboBox::activated, this, [this, familles](int i) {
        modifierValeur(Police(familles->itemData(i).toInt()), &Atelier::setPolice, &Objet::police,
                       QStringLiteral("Police"));
    });
    suivre([this, familles] {
        const Police montree = valeurSelectionOuAtelier(&Atelier::police, &Objet::police, std::optional(Police::systeme));
        // Silences currentIndexChanged while the box catches up with the value. If no entry
        // carries that Police, findData() gives -1 and the box shows no entry.
        const QSignalBlocker silence(familles);
        familles->setCurrentIndex(familles->findData(int(montree)));
    });
    ligne->addWidget(familles, 0, Qt::AlignVCenter);

    // Makes one letter toggle and adds it to the row, so the order of the calls is the order on
    // screen. The link is copied into both handlers, which go on using it after this function has
    // returned.
    const auto bascule = [this, ligne](const QString& lettre, QFont police, const QString& titre, const QString& detail,
                                       Lien<bool> lien) {
        auto* bouton = new socleva::Button(std::make_shared<StyleLettre>(police), {lettre, {}});
        bouton->setCheckable(true);
        bouton->setAccessibleName(titre);
        socleva::Hint::attach(bouton, titre, detail, std::nullopt, socleva::Hint::Edge::top);
        // clicked carries the state after the click, which is the value to write. It is not
        // emitted by setChecked(), so the refresh that follows does not write.
        connect(bouton, &QAbstractButton::clicked, this, [lien](bool etat) { lien.ecrire(etat); });
        suivre([bouton, lien] {
            const QSignalBlocker silence(bouton);
            bouton->setChecked(lien.lire());
        });
        ligne->addWidget(bouton, 0, Qt::AlignVCenter);
    };
    QFont gras;
    gras.setPixelSize(14);
    gras.setBold(true);
    bascule(QStringLiteral("G"), gras, QStringLiteral("Gras"), QStringLiteral("Mettre le texte en gras."),
            lienReglageOptionnel(&Atelier::gras, &Atelier::setGras, &Objet::gras, QStringLiteral("Gras")));
    QFont italique;
    italique.setPixelSize(14);
    italique.setItalic(true);
    bascule(QStringLiteral("I"), italique, QStringLiteral("Italique"), QStringLiteral("Mettre le texte en italique."),
            lienReglageOptionnel(&Atelier::italique, &Atelier::setItalique, &Objet::italique, QStringLiteral("Italique")));
    // The stretch takes the width left over and keeps the menu and the letters together at the
    // start of the row.
    ligne->addStretch(1);
    return rangee;
}

}  // namespace pravik
