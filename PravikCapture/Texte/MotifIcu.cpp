/*
 * Wraps an ICU regular expression: compiler() opens the handle, the MotifIcu owns it until
 * destruction, and trouver() steps through the matches with it.
 */
#include "PravikCapture/Texte/MotifIcu.h"

#include <unicode/uregex.h>

#include <utility>

namespace capture {

std::optional<MotifIcu> MotifIcu::compiler(const QString& motif)
{
    UErrorCode erreur = U_ZERO_ERROR;
    URegularExpression* rx = uregex_open(reinterpret_cast<const UChar*>(motif.utf16()), int32_t(motif.size()), 0,
                                         nullptr, &erreur);
    if (U_FAILURE(erreur)) {
        uregex_close(rx);
        return std::nullopt;
    }
    return MotifIcu(rx);
}

// The source is left null, so its destructor closes nothing and the handle is closed once.
MotifIcu::MotifIcu(MotifIcu&& autre) noexcept : rx_(std::exchange(autre.rx_, nullptr)) {}

MotifIcu::~MotifIcu()
{
    if (rx_)
        uregex_close(rx_);
}

std::vector<MotifIcu::Trouve> MotifIcu::trouver(const QString& texte) const
{
    // Setting the text rewinds the search, so one compiled pattern serves line after line.
    std::vector<Trouve> trouves;
    UErrorCode erreur = U_ZERO_ERROR;
    // ICU reads the text in place: `texte` outlives the search.
    uregex_setText(rx_, reinterpret_cast<const UChar*>(texte.utf16()), int32_t(texte.size()), &erreur);
    while (U_SUCCESS(erreur) && uregex_findNext(rx_, &erreur)) {
        // The end is one past the match: 4 and 9 give a length of 5.
        const int32_t debut = uregex_start(rx_, 0, &erreur), fin = uregex_end(rx_, 0, &erreur);
        if (U_SUCCESS(erreur))
            trouves.push_back({debut, fin - debut});
    }
    return trouves;
}

}  // namespace capture
