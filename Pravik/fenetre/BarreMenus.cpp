/*
 * Keeps a single function pointer for the whole program; filling a bar calls it, or does nothing
 * while it is null.
 */
#include "Pravik/fenetre/BarreMenus.h"

namespace pravik {

namespace {

RemplissageBarreMenus remplissageDonne = nullptr;

}  // namespace

void definirBarreMenus(RemplissageBarreMenus remplissage)
{
    remplissageDonne = remplissage;
}

void remplirBarreMenus(QMenuBar* barre, QWidget* fenetre)
{
    if (remplissageDonne)
        remplissageDonne(barre, fenetre);
}

}  // namespace pravik
