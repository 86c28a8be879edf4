/*
 * Supplies the style's eight colours and two typefaces. Seven colours read a role of the neutral
 * preset through neutre(); nuage() builds its own light/dark pair with couleur(). Fonts come from
 * one FontCache per family, created at first use and asked by family name, so inscrire() has to
 * run first for those names to find the bundle's files.
 */
#include "SoclevaVelmora/style/Velmora.h"

#include "SoclevaUI/ressources/Bundle.h"
#include "SoclevaUI/theme/FontCache.h"

namespace socleva::Velmora {

socleva::Color couleur(std::uint32_t clair, std::uint32_t sombre)
{
    return socleva::Color({Tokens::RGB(clair), Tokens::RGB(sombre)});
}

// The sky style's colours are the neutral preset's roles; only the backdrop
// around the sheet is its own.
namespace {
// The role is a pointer to member, applied to the preset with `.*`: one function serves every
// role, and `&Tokens::Neutres::panel` is all papier() has to add.
socleva::Color neutre(Tokens::ThemedColor Tokens::Neutres::*role)
{
    return socleva::Color(Tokens::Neutres::velmora().*role);
}
}  // namespace

socleva::Color encre() { return neutre(&Tokens::Neutres::textPrimary); }
socleva::Color ardoise() { return neutre(&Tokens::Neutres::textSecondary); }
socleva::Color nuage()
{
    static const socleva::Color c = couleur(0xEEF0EE, 0x1D2333);
    return c;
}
socleva::Color neige() { return neutre(&Tokens::Neutres::canvas); }
socleva::Color papier() { return neutre(&Tokens::Neutres::panel); }
socleva::Color filet() { return neutre(&Tokens::Neutres::separator); }
socleva::Color action() { return neutre(&Tokens::Neutres::ctaFill); }
socleva::Color surAction() { return neutre(&Tokens::Neutres::ctaText); }

}  // namespace socleva::Velmora

namespace {
const QDir& bundleVelmora()
{
    static const QDir dossier = socleva::Bundle::ouvrir(QStringLiteral("Socleva_SoclevaVelmora"));
    return dossier;
}
}  // namespace

void socleva::VelmoraPolices::inscrire()
{
    socleva::enregistrerPolices(socleva::Bundle::fichiers(
        QDir(bundleVelmora().filePath(QStringLiteral("Polices"))), QStringLiteral("ttf")));
}

namespace socleva {

FontCache& instrumentSansFontCache()
{
    // One cache for the process: instrumentSansFont() and Font::sansVelmora() both end here, so
    // equal sizes and weights share an entry.
    static FontCache cache(QStringLiteral("Instrument Sans"), {400, 500, 600, 700});
    return cache;
}

const QFont& instrumentSansFont(double size, double weight)
{
    return instrumentSansFontCache().font(size, weight);
}

// One face, the regular.
QFont Font::serifVelmora(double size)
{
    static FontCache cache(QStringLiteral("Instrument Serif"), {400});
    return cache.font(size, 400);
}

const QFont& Font::sansVelmora(double size, double poids) { return instrumentSansFont(size, poids); }

}  // namespace socleva
