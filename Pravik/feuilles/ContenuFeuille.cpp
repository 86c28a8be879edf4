/*
 * Supplies the title, note and button pair that the adjustment sheets build themselves from. The
 * buttons end in the virtual appliquer and annuler, the same two methods the dialog calls for the
 * keyboard.
 */
#include "Pravik/feuilles/ContenuFeuille.h"

#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/buttons/Styles.h"
#include "Pravik/PravikToile/colonne/TexteReglage.h"
#include "SoclevaUI/theme/Color.h"
#include "SoclevaUI/theme/Type.h"

namespace pravik {

QWidget* ContenuFeuille::titre(const QString& texte)
{
    // The dialog copies this title once, right after creating the content, so titre has to be
    // called during the content's construction.
    setWindowTitle(texte);
    return new TexteReglage(texte, socleva::brumelFont(20, 400), socleva::Color::ink());
}

QWidget* ContenuFeuille::note(const QString& texte)
{
    return new TexteReglage(texte, socleva::brumelFont(13, 400), socleva::Color::inkMuted(), true);
}

QList<socleva::Button*> ContenuFeuille::boutonsAnnulerAppliquer()
{
    auto* annulerBouton = new socleva::Button(socleva::ButtonStyles::pillGhost(), {QStringLiteral("Annuler"), {}});
    auto* appliquerBouton = new socleva::Button(socleva::ButtonStyles::pill(), {QStringLiteral("Appliquer"), {}});
    connect(annulerBouton, &QAbstractButton::clicked, this, [this] { annuler(); });
    connect(appliquerBouton, &QAbstractButton::clicked, this, [this] { appliquer(); });
    // Callers index this list: cancel first, apply second. Both buttons are parentless until a
    // layout takes them.
    return {annulerBouton, appliquerBouton};
}

}  // namespace pravik
