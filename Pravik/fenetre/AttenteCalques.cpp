/*
 * Displays two counts, paint layers and objects, above a note saying that the list is not
 * available. The two labels are created empty, placed in the header card, and filled by compter(),
 * which runs once at construction and again on each versionChanged from the editor's Atelier. The
 * text accessors read the labels back, so they return exactly what is displayed.
 */
#include "fenetre/AttenteCalques.h"

#include "ciel/Ciel.h"
#include "documents/Editeur.h"
#include "outils/Atelier.h"
#include "reglages/TexteReglage.h"
#include "style/Velmora.h"
#include "theme/Type.h"
#include "vues/Theme.h"

#include <QVBoxLayout>

namespace pravik {

namespace {

// French keeps the singular for zero: 0 gives "0 calque", 1 "1 calque" and 2 "2 calques".
QString compte(std::size_t n, const char* singulier, const char* pluriel)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n >= 2 ? pluriel : singulier));
}

}  // namespace

AttenteCalques::AttenteCalques(Editeur& editeur, QWidget* parent)
    : QWidget(parent), editeur_(editeur),
      calques_(new TexteReglage({}, socleva::Font::serifVelmora(34), Velmora::encre())),
      objets_(new TexteReglage({}, socleva::brumelFont(12, 400), Velmora::encre()))
{
    // Made without a parent, as is the note below; each is handed to its card when the column is
    // assembled.
    auto* entete = new QWidget;
    auto* lignes = new QVBoxLayout(entete);
    lignes->setContentsMargins(22, 22, 22, 18);
    lignes->setSpacing(14);
    auto* resume = new QHBoxLayout;
    resume->setSpacing(10);
    resume->addWidget(calques_, 0, Qt::AlignBottom);
    resume->addStretch(1);
    resume->addWidget(new PastilleCiel(objets_), 0, Qt::AlignBottom);
    lignes->addLayout(resume);

    auto* note = new QWidget;
    auto* dansNote = new QVBoxLayout(note);
    dansNote->setContentsMargins(16, 14, 16, 14);
    dansNote->addWidget(new TexteReglage(
        QStringLiteral("La liste des calques et des objets, pour les choisir, les masquer ou les réordonner, "
                       "n'est pas encore disponible dans cette version."),
        socleva::brumelFont(13, 400), Velmora::ardoise(), true));

    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(16, 4, 16, 16);
    pile->setSpacing(12);
    pile->addWidget(new EncadreVelmora(Theme::cielCalques(), entete, 0, 22));
    pile->addWidget(new CarteVelmora(note, 20));
    // The stretch takes the spare height, keeping both cards at the top.
    pile->addStretch(1);

    connect(&editeur.atelier(), &Atelier::versionChanged, this, &AttenteCalques::compter);
    // The signal only tells of later changes, so the first count is made by hand.
    compter();
}

QString AttenteCalques::texteCalques() const { return calques_->text(); }
QString AttenteCalques::texteObjets() const { return objets_->text(); }

// Reads both sizes afresh rather than adjusting the old figures, so it can be called at any time
// and as often as needed.
void AttenteCalques::compter()
{
    const moteur::Pravik& pravik = editeur_.pravik();
    calques_->setText(compte(pravik.calques().size(), "calque", "calques"));
    objets_->setText(compte(pravik.objets().size(), "objet", "objets"));
}

}  // namespace pravik
