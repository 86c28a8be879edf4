/*
 * Builds fonts of one family on demand and keeps them in a map keyed by the text of size and
 * weight. font() does the lookup and the insertion under one lock, and nothing is ever removed.
 */
#include "SoclevaUI/theme/FontCache.h"

#include <charconv>
#include <cmath>

namespace socleva {

namespace {

// to_chars gives the shortest text that reads back as the same double: 15 becomes "15" and then
// "15.0", while 12.5 stays as it is.
std::string decimal(double v)
{
    char tampon[64];
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, v).ptr;
    std::string texte(tampon, fin);
    if (std::isfinite(v) && texte.find_first_of(".e") == std::string::npos)
        texte += ".0";
    return texte;
}

}  // namespace

FontCache::FontCache(QString famille, std::vector<int> poidsStatiques)
    : famille_(std::move(famille)), poids_(std::move(poidsStatiques))
{
}

std::string FontCache::key(double size, double weight) { return decimal(size) + "-" + decimal(weight); }

// The list must not be empty, since front() is read first. With 400 and 500, a weight of 450 is 50
// from both and gives 400, whatever the list order.
int FontCache::nearestWeight(double weight, const std::vector<int>& poids)
{
    int meilleur = poids.front();
    for (int p : poids) {
        const double ecart = std::abs(p - weight), ecartMeilleur = std::abs(meilleur - weight);
        if (ecart < ecartMeilleur || (ecart == ecartMeilleur && p < meilleur))
            meilleur = p;
    }
    return meilleur;
}

const QFont& FontCache::font(double size, double weight)
{
    const std::string cle = key(size, weight);
    std::lock_guard garde(verrou_);
    auto it = polices_.find(cle);
    if (it != polices_.end())
        return it->second;
    // The key keeps the exact request, so 15.2 and 15.4 get separate entries though both round to
    // 15 pixels.
    QFont f(famille_);
    // A point of the interface is a logical pixel, as on the screens it was drawn for.
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setWeight(QFont::Weight(nearestWeight(weight, poids_)));
    f.setHintingPreference(QFont::PreferNoHinting);
    // References into an unordered_map survive rehashing, so the result stays usable after the
    // lock is released.
    return polices_.emplace(cle, f).first->second;
}

std::size_t FontCache::size() const
{
    std::lock_guard garde(verrou_);
    return polices_.size();
}

}  // namespace socleva
