/*
 * Keeps one shared instance, made at the first call and returned by reference.
 */
#include "Pravik/documents/ProchaineFeuille.h"

namespace pravik {

ProchaineFeuille& prochaineFeuille()
{
    static ProchaineFeuille feuille;
    return feuille;
}

}  // namespace pravik
