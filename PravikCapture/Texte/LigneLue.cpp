/*
 * Joins words into one line of text and maps character ranges of it back to boxes, through the
 * start offsets the constructor records.
 */
#include "PravikCapture/Texte/LigneLue.h"

namespace capture {

LigneLue::LigneLue(std::vector<MotLu> mots) : mots_(std::move(mots))
{
    for (const MotLu& mot : mots_) {
        if (!texte_.isEmpty())
            texte_ += QLatin1Char(' ');
        // Taken after the space: "ab" and "cd" start at 0 and 3.
        debuts_.push_back(texte_.size());
        texte_ += mot.texte;
        boite_ = boite_.isNull() ? mot.boite : boite_.united(mot.boite);
    }
}

std::optional<QRectF> LigneLue::boiteDe(qsizetype debut, qsizetype longueur) const
{
    if (debut < 0 || longueur <= 0 || debut + longueur > texte_.size())
        return std::nullopt;
    std::optional<QRectF> boite;
    for (std::size_t i = 0; i < mots_.size(); ++i) {
        const qsizetype d = debuts_[i], f = d + mots_[i].texte.size();
        // Half-open ranges: in "ab cd", offset 2 with length 1 touches neither word.
        if (d < debut + longueur && debut < f)
            boite = boite ? boite->united(mots_[i].boite) : mots_[i].boite;
    }
    return boite;
}

}  // namespace capture
