/*
 * Edits one pixel count as text and keeps the last accepted number beside it. Return and the end
 * of an edit both lead to valider, which reads the text through lire, stores the result, rewrites
 * the field in the locale's form and only then emits valeurSaisie. The text matching the stored
 * value is what marks the field as having nothing to commit.
 */
#include "Pravik/feuilles/ChampPixels.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include "Pravik/documents/ProchaineFeuille.h"
#include "SoclevaUI/fields/BrumelField.h"
#include "Pravik/PravikToile/colonne/TexteReglage.h"
#include "Pravik/PravikToile/vues/NombrePixels.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Type.h"

namespace pravik {

namespace {

// Typed numbers beyond this are no size a user means: they are brought back
// within the sides' limits at once instead of reaching the sheet.
constexpr std::int64_t saisieMax = coteFeuilleMax;

// `vers` is the limit the number was brought back to; anything but coteFeuilleMax gets the wording
// for the minimum.
QString ramene(const QString& titre, std::int64_t vers)
{
    if (vers == coteFeuilleMax)
        return QStringLiteral("%1\u00a0: %2 pixels au plus, la valeur a été ramenée à %2.")
            .arg(titre, ecrirePixels(coteFeuilleMax));
    return QStringLiteral("%1\u00a0: 1 pixel au moins, la valeur a été ramenée à 1.").arg(titre);
}

}  // namespace

ChampPixels::ChampPixels(const QString& titre, QWidget* parent)
    : QWidget(parent),
      titre_(titre),
      saisie_(new QLineEdit),
      message_(new TexteReglage(QString(), socleva::brumelFont(12, 400), socleva::Color::danger(), true))
{
    auto* etiquette = new TexteReglage(titre, socleva::brumelFont(13, 400), socleva::Color::ink());
    etiquette->setFixedWidth(90);
    saisie_->setAccessibleName(titre);
    auto* habit = new socleva::BrumelField(saisie_);
    habit->setFixedWidth(100);
    auto* unite = new TexteReglage(QStringLiteral("px"), socleva::brumelFont(13, 400), socleva::Color::inkMuted());

    auto* ligne = new QHBoxLayout;
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(etiquette, 0, Qt::AlignVCenter);
    ligne->addWidget(habit, 0, Qt::AlignVCenter);
    ligne->addWidget(unite, 0, Qt::AlignVCenter);
    ligne->addStretch(1);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(4);
    pile->addLayout(ligne);
    pile->addWidget(message_);
    message_->hide();

    saisie_->installEventFilter(this);
    connect(saisie_, &QLineEdit::editingFinished, this, &ChampPixels::valider);
    afficher();
}

// Emits nothing, so a slot of valeurSaisie can push a limited value back without starting another
// round.
void ChampPixels::setValeur(std::int64_t valeur)
{
    valeur_ = valeur;
    afficher();
}

void ChampPixels::afficher() { saisie_->setText(ecrirePixels(valeur_, locale())); }

ChampPixels::Lecture ChampPixels::lire(const QString& texte, const QLocale& locale, const QString& titre)
{
    // An unreadable text gives neither value nor message, which valider takes as an order to
    // restore the former number.
    const auto valeur = lirePixels(texte, locale);
    if (!valeur)
        return {};
    if (*valeur > saisieMax)
        return {coteFeuilleMax, ramene(titre, coteFeuilleMax)};
    // Only numbers far below zero are caught: −20 000 becomes the minimum with a message, while −5
    // and 0 pass on as typed.
    if (*valeur < -saisieMax)
        return {coteFeuilleMin, ramene(titre, coteFeuilleMin)};
    return {*valeur, {}};
}

bool ChampPixels::valider()
{
    // editingFinished also comes when focus leaves an untouched field. The comparison is with the
    // formatted text, so a second call after a commit finds nothing new and emits no duplicate.
    if (saisie_->text() == ecrirePixels(valeur_, locale()))
        return false;
    const Lecture lecture = lire(saisie_->text(), locale(), titre_);
    // Set on each commit, so a message from an earlier correction goes away with the next entry
    // that needs none.
    message_->setText(lecture.message);
    message_->setVisible(!lecture.message.isEmpty());
    if (lecture.valeur)
        valeur_ = *lecture.valeur;
    // Rewrites the field before the signal, so that a slot calling setValeur has the last word on
    // what is shown. For dropped text, this brings the old number back.
    afficher();
    if (lecture.valeur)
        emit valeurSaisie(*lecture.valeur);
    // True even when the text was dropped: Return is then swallowed, and the sheet is not applied
    // with a number the user did not type.
    return true;
}

bool ChampPixels::eventFilter(QObject* objet, QEvent* evenement)
{
    // Return with a number being typed commits it and goes no further; with
    // nothing new in the field it reaches the sheet, which applies.
    if (objet == saisie_ && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && valider())
            return true;
    }
    return QWidget::eventFilter(objet, evenement);
}

void ChampPixels::changeEvent(QEvent* evenement)
{
    QWidget::changeEvent(evenement);
    // The grouping of digits depends on the locale, so the stored number is written out again.
    if (evenement->type() == QEvent::LocaleChange)
        afficher();
}

}  // namespace pravik
