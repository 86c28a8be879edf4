#include "Pravik/menus/MenuPressePapiers.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "Pravik/documents/Editeur.h"
#include "Pravik/menus/SuiviEditeur.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"

namespace pravik {

bool MenuPressePapiers::parChampTexte(const char* commande)
{
    QWidget* champ = QApplication::focusWidget();
    if (!qobject_cast<QLineEdit*>(champ) && !qobject_cast<QTextEdit*>(champ) && !qobject_cast<QPlainTextEdit*>(champ))
        return false;
    QMetaObject::invokeMethod(champ, commande);
    return true;
}

MenuPressePapiers::MenuPressePapiers(SuiviEditeur& suivi, QMenu* menu) : QObject(menu), suivi_(suivi)
{
    menu->addAction(QStringLiteral("Co&uper"), QKeySequence(Qt::CTRL | Qt::Key_X), this, [this] { couper(suivi_.editeur()); });
    copier_ = menu->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_C), this, [this] { copier(suivi_.editeur()); });
    menu->addAction(QStringLiteral("C&oller"), QKeySequence(Qt::CTRL | Qt::Key_V), this, [this] { coller(suivi_.editeur()); });
    // Never a text field's: chosen while one is being edited, it still
    // deletes the chosen objects of the drawing.
    // Its key also works wherever the focus is in the window; a text field
    // being typed in keeps it for itself (shortcut override).
    supprimer_ = menu->addAction(QStringLiteral("&Supprimer"), QKeySequence::Delete, this, [this] {
        if (Editeur* e = suivi_.editeur())
            e->vue().edition().supprimerSelection();
    });
    connect(&suivi_, &SuiviEditeur::change, this, &MenuPressePapiers::actualiser);
    connect(menu, &QMenu::aboutToShow, this, &MenuPressePapiers::actualiser);
    actualiser();
}

QString MenuPressePapiers::titreCopier(const Editeur* editeur)
{
    if (editeur && editeur->atelier().nombreChoisis() > 0)
        return QStringLiteral("&Copier");
    if (editeur && editeur->atelier().zoneChoisie())
        return QStringLiteral("&Copier la sélection");
    return QStringLiteral("&Copier l'image");
}

void MenuPressePapiers::actualiser()
{
    Editeur* editeur = suivi_.editeur();
    copier_->setText(titreCopier(editeur));
    supprimer_->setEnabled(editeur && editeur->atelier().selection().has_value());
}

void MenuPressePapiers::couper(Editeur* editeur)
{
    if (parChampTexte("cut") || !editeur)
        return;
    // Deleted only once safely on the clipboard; the copy registers no step,
    // so the deletion is the one step of the cut.
    if (editeur->atelier().nombreChoisis() == 0)
        editeur->vue().zone().couperZone();
    else if (editeur->vue().pressePapiers().copier())
        editeur->vue().edition().supprimerSelection();
}

void MenuPressePapiers::copier(Editeur* editeur)
{
    if (parChampTexte("copy") || !editeur)
        return;
    const Atelier& atelier = editeur->atelier();
    if (atelier.nombreChoisis() > 0)
        editeur->vue().pressePapiers().copier();
    else if (!editeur->vue().zone().copierZone())
        editeur->copierImage();
}

void MenuPressePapiers::coller(Editeur* editeur)
{
    if (parChampTexte("paste") || !editeur)
        return;
    if (!editeur->vue().pressePapiers().coller())
        editeur->collerImages();
}

}  // namespace pravik
