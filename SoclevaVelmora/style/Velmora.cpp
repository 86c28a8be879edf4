#include "Velmora.h"

#include "ressources/Bundle.h"
#include "theme/FontCache.h"


namespace Velmora {

socleva::Color couleur(std::uint32_t clair, std::uint32_t sombre)
{
    return socleva::Color({Tokens::RGB(clair), Tokens::RGB(sombre)});
}

#define VELMORA_COULEUR(nom, clair, sombre)                          \
    socleva::Color nom()                                             \
    {                                                                \
        static const socleva::Color c = couleur(clair, sombre);      \
        return c;                                                    \
    }

VELMORA_COULEUR(encre, 0x18191B, 0xEEF0F6)
VELMORA_COULEUR(ardoise, 0x5C5D61, 0xA3A9BA)
VELMORA_COULEUR(nuage, 0xEEF0EE, 0x1D2333)
VELMORA_COULEUR(neige, 0xFAFBFA, 0x0D111C)
VELMORA_COULEUR(papier, 0xFFFFFF, 0x161B28)
VELMORA_COULEUR(filet, 0xEEF0EE, 0x252B3A)
VELMORA_COULEUR(action, 0x18191B, 0xEEF0F6)
VELMORA_COULEUR(surAction, 0xFFFFFF, 0x12141C)
#undef VELMORA_COULEUR

}  // namespace Velmora

namespace {
const QDir& bundleVelmora()
{
    static const QDir dossier = socleva::Bundle::ouvrir(QStringLiteral("Socleva_SoclevaVelmora"));
    return dossier;
}
}  // namespace

void VelmoraPolices::inscrire()
{
    socleva::enregistrerPolices(socleva::Bundle::fichiers(
        QDir(bundleVelmora().filePath(QStringLiteral("Polices"))), QStringLiteral("ttf")));
}

namespace socleva {

FontCache& instrumentSansFontCache()
{
    static FontCache cache(QStringLiteral("Instrument Sans"), {400, 500, 600, 700});
    return cache;
}

const QFont& instrumentSansFont(double size, double weight)
{
    return instrumentSansFontCache().font(size, weight);
}

QFont Font::serifVelmora(double size)
{
    QFont f(QStringLiteral("Instrument Serif"));
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QFont& Font::sansVelmora(double size, double poids) { return instrumentSansFont(size, poids); }

}  // namespace socleva
