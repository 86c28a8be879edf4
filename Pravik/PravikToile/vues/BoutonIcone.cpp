/*
 * Builds a button with an empty title, leaving the symbol alone, drawn in the `encre` colour; a
 * given parent owns it.
 */
#include "Pravik/PravikToile/vues/BoutonIcone.h"

#include "SoclevaUI/buttons/Button.h"
#include "SoclevaUI/buttons/Styles.h"
#include "SoclevaVelmora/style/Velmora.h"

namespace pravik {

socleva::Button* boutonIcone(const QString& symbole, QWidget* parent)
{
    return new socleva::Button(std::make_shared<socleva::IconButtonStyle>(socleva::Velmora::encre()),
                               {QString(), socleva::Icon::symbol(symbole)}, parent);
}

}  // namespace pravik
