/*
 * Frames one adjustment content in a window-modal dialog and routes the keyboard to it. The
 * content is created first, since its title and size shape the dialog, and it closes the dialog
 * through the `fermer` callback installed here.
 */
#include "Pravik/feuilles/FeuilleReglageVue.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "Pravik/feuilles/LumiereCouleurs.h"
#include "Pravik/feuilles/TailleFeuille.h"
#include "Pravik/feuilles/TailleImage.h"
#include "SoclevaUI/theme/Surfaces.h"

namespace pravik {

// contenuFeuille reads reglage_, so reglage_ must stay declared before contenu_.
FeuilleReglageVue::FeuilleReglageVue(FeuilleReglage reglage, Editeur& editeur, QWidget* parent)
    : QDialog(parent), reglage_(reglage), contenu_(contenuFeuille(editeur))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(contenu_->windowTitle());
    socleva::brumelWindow(this, 13);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(marge, marge, marge, marge);
    pile->addWidget(contenu_);
    // Ties the dialog to its layout's size hint, so it grows or shrinks when a line of the content
    // appears or hides.
    pile->setSizeConstraint(QLayout::SetFixedSize);
    // 420 less two margins of 24 leaves 372 for the content.
    contenu_->setFixedWidth(largeur - 2 * marge);
    contenu_->fermer = [this] { accept(); };
}

ContenuFeuille* FeuilleReglageVue::contenuFeuille(Editeur& editeur)
{
    switch (reglage_) {
    case FeuilleReglage::tailleImage: return new TailleImage(editeur);
    case FeuilleReglage::tailleFeuille: return new TailleFeuille(editeur);
    case FeuilleReglage::lumiere: break;
    }
    // Reached for lumiere, and keeps a content returned whatever the value.
    return new LumiereCouleurs(editeur);
}

void FeuilleReglageVue::keyPressEvent(QKeyEvent* evenement)
{
    const bool retour = evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, which is masked out; with Ctrl or Shift held, the
    // key is left to QDialog.
    if (retour && (evenement->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        contenu_->appliquer();
        return;
    }
    // Taken before QDialog sees it, as its own handling would reject the dialog without running
    // the content's annuler.
    if (evenement->matches(QKeySequence::Cancel)) {
        contenu_->annuler();
        return;
    }
    QDialog::keyPressEvent(evenement);
}

}  // namespace pravik
