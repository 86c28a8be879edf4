/*
 * Makes a button from a symbol name alone, in the ink colour; the new button belongs to `parent`
 * when one is given.
 */
#include "vues/BoutonIcone.h"

#include "buttons/Button.h"
#include "buttons/Styles.h"
#include "style/Velmora.h"

namespace pravik {

socleva::Button* boutonIcone(const QString& symbole, QWidget* parent)
{
    return new socleva::Button(std::make_shared<socleva::IconButtonStyle>(socleva::Velmora::encre()),
                               {QString(), socleva::Icon::symbol(symbole)}, parent);
}

}  // namespace pravik
