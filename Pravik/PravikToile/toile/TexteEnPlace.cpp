#include "Pravik/PravikToile/toile/TexteEnPlace.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/polices/Police.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "engine/rendu/Texte.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

using moteur::Objet;

namespace {

constexpr double tailleMinimale = 12;  // smaller texts are typed larger
constexpr double tailleSansBrouillon = 24;

// The field's font, in drawing pixels, by the rule the renderer follows.
QFont policeChamp(const Objet& o, double taille)
{
    return moteur::police(o.police.value_or(moteur::Police::systeme), taille, o.gras.value_or(o.plein),
                          o.italique == true);
}

}  // namespace

TexteEnPlace::TexteEnPlace(VueToile& vue) : vue_(vue) {}

void TexteEnPlace::editerTexte(const Objet& objet, bool nouveau)
{
    terminerEdition();
    idEnEdition_.reset();
    if (!nouveau) {
        idEnEdition_ = objet.id;
        vue_.objets().synchroniserCalques();
    }
    tailleChamp_ = std::max(objet.taillePolice, tailleMinimale);

    auto* champ = new ChampTexte(&vue_);
    champ->setObjectName(objet.id.toString(QUuid::WithoutBraces));
    champ->setPlainText(objet.texte);
    champ->moveCursor(QTextCursor::End);
    // The text shows as it will on the sheet: in its colour, over the sheet
    // and what lies on it, whatever the interface's appearance.
    QPalette palette = champ->palette();
    const QColor couleur = objet.couleur.versSrgb();
    QColor indication = couleur;
    indication.setAlphaF(0.45f * couleur.alphaF());
    palette.setColor(QPalette::Text, couleur);
    palette.setColor(QPalette::PlaceholderText, indication);
    palette.setColor(QPalette::Base, Qt::transparent);
    champ->setPalette(palette);
    QObject::connect(champ, &QPlainTextEdit::textChanged, champ, [this] {
        // While typing the margin follows the object's own size.
        ajusterChamp(2, brouillon_ ? brouillon_->taillePolice : tailleSansBrouillon);
        emit vue_.saisieChangee();
    });
    QObject::connect(champ, &ChampTexte::valide, champ, [this] { terminerEdition(); });
    champ_ = champ;
    brouillon_ = objet;
    ajusterChamp(4, tailleChamp_);
    champ->show();
    if (vue_.window()->isVisible())
        champ->setFocus(Qt::OtherFocusReason);
}

void TexteEnPlace::ajusterChamp(double marge, double taille)
{
    if (!champ_ || !brouillon_)
        return;
    const QString texte = champ_->toPlainText();
    // An empty field is as wide as its placeholder and one line high.
    const QSizeF contenu = moteur::Rendu::mesurer(texte.isEmpty() ? champ_->placeholderText() : texte,
                                                  policeChamp(*brouillon_, tailleChamp_));
    const double w = contenu.width() + 2 * ChampTexte::retraitX;
    const double h = std::ceil(contenu.height()) + 2 * ChampTexte::retraitY;
    // Room to type on without the field growing at every letter.
    const double largeur = std::max(w + marge * taille, 8 * taille);
    // The text's top-left corner falls on the object's anchor, where the
    // renderer hangs its first line.
    const QPointF a = brouillon_->a;
    cadreChamp_ = QRectF(a.x() - ChampTexte::retraitX, a.y() + ChampTexte::retraitY - h, largeur, h);
    placerChamp();
}

void TexteEnPlace::placerChamp()
{
    if (!champ_)
        return;
    const double g = vue_.grossissement();
    QFont police = policeChamp(*brouillon_, tailleChamp_);
    // The engine's font sizes are drawing pixels read at 72 dpi.
    police.setPointSizeF(tailleChamp_ * g * 72.0 / champ_->logicalDpiY());
    champ_->setFont(police);
    champ_->setGrossissement(g);
    champ_->setGeometry(vue_.versEcran().mapRect(cadreChamp_).toAlignedRect());
}

void TexteEnPlace::terminerEdition()
{
    if (!champ_ || !brouillon_)
        return;
    Objet copie = *std::exchange(brouillon_, std::nullopt);
    const QString texte = champ_->toPlainText().trimmed();
    champ_->hide();
    champ_->deleteLater();
    champ_.clear();
    const auto id = std::exchange(idEnEdition_, std::nullopt);
    if (id) {
        vue_.edition().definirIdsSelection({*id});
        vue_.edition().mettreAJourSelection();
        if (texte.isEmpty()) {
            vue_.edition().supprimerSelection();
        } else {
            vue_.edition().modifierTexteSelection(QStringLiteral("Texte"), texte);
            vue_.objets().synchroniserCalques();  // shows the layer again, also when nothing changed
        }
    } else if (!texte.isEmpty()) {
        copie.texte = texte;
        vue_.edition().ajouterObjet(copie, QStringLiteral("Texte"));
    }
    if (vue_.window()->isVisible())
        vue_.setFocus(Qt::OtherFocusReason);
    emit vue_.saisieChangee();
}

bool TexteEnPlace::saisieModifiee() const
{
    // Compared as the commit writes it: spaces alone add nothing.
    return champ_ && brouillon_ && champ_->toPlainText().trimmed() != brouillon_->texte;
}

void TexteEnPlace::terminerEditionAPart()
{
    const GroupeAnnulation texte(vue_.historique().annulations(), GroupeAnnulation::Mode::aPart);
    terminerEdition();
}

}  // namespace pravik
