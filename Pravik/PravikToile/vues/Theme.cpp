/*
 * Hands out the skies and pastels as references to function-local statics, so callers share one
 * object of each colour and may keep the reference for as long as the program runs.
 */
#include "Pravik/PravikToile/vues/Theme.h"

#include "SoclevaVelmora/style/Velmora.h"

namespace pravik::Theme {

const socleva::Ciel& cielPrincipal()
{
    // A local static is built when control first reaches it, and C++ has other threads wait
    // meanwhile.
    static const socleva::Ciel ciel({0xF9DCE8, 0xF8E8E0, 0xE9E4F8}, 0xE77FB0, 0x7FA6E8, 0xFBE1EC, 0x5F3E59);
    return ciel;
}

const socleva::Ciel& cielCalques()
{
    static const socleva::Ciel ciel({0xE3E9F8, 0xECE4F7, 0xF7E4EC}, 0x7FA6E8, 0x9D8CF0, 0xE6E0FA, 0x44416C);
    return ciel;
}

// Velmora::couleur gets two values here, the second much darker than the first, as with the
// pastels below.
const socleva::Color& fondPastelBleu() { static const socleva::Color c = socleva::Velmora::couleur(0xE1ECFB, 0x22304A); return c; }
const socleva::Color& fondPastelVert() { static const socleva::Color c = socleva::Velmora::couleur(0xE3F2DF, 0x22362C); return c; }
const socleva::Color& fondPastelLavande() { static const socleva::Color c = socleva::Velmora::couleur(0xECE6F6, 0x2E2944); return c; }
const socleva::Color& fondPastelPeche() { static const socleva::Color c = socleva::Velmora::couleur(0xFBE7D6, 0x3A2C26); return c; }
const socleva::Color& fondPastelGris() { static const socleva::Color c = socleva::Velmora::couleur(0xEEEEEE, 0x262B36); return c; }
const socleva::Color& fondPastelRose() { static const socleva::Color c = socleva::Velmora::couleur(0xFBE1EC, 0x3A2433); return c; }

}  // namespace pravik::Theme
