/*
 * Shrinks an image by a power of two, averaging square blocks of pixels, and keeps the result for
 * later draws. A request derives the number of halvings from the drawn size, then reuses the kept
 * image, redoes the blocks under the reported changes, or rebuilds it whole. The averaging runs in
 * bands of output rows through `enParallele`. One mutex guards the kept image, what identifies its
 * contents and the pending area.
 */
#include "plateforme/ContenuReduit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "plateforme/Parallele.h"

namespace moteur {

namespace {

// Blue and red, then green and alpha, of a pixel in the 32-bit halves of two
// words: a block's sums never overflow.
inline void ajouter(std::uint32_t p, std::uint64_t& br, std::uint64_t& va)
{
    br += (p & 0xffu) | (std::uint64_t(p & 0xff0000u) << 16);
    va += ((p >> 8) & 0xffu) | (std::uint64_t(p >> 24) << 32);
}

// Adding half the block's pixel count before the shift rounds to nearest: at one level a sum of 10
// gives (10 + 2) >> 2 = 3. A mean cannot exceed 255, so the channels are packed without masking.
inline std::uint32_t moyenne(std::uint64_t br, std::uint64_t va, int niveaux)
{
    const std::uint64_t moitie = (std::uint64_t(1) << (2 * niveaux)) >> 1;
    const auto canal = [&](std::uint64_t somme) { return std::uint32_t(((somme & 0xffffffffu) + moitie) >> (2 * niveaux)); };
    return canal(br) | canal(br >> 32) << 16 | canal(va) << 8 | canal(va >> 32) << 24;
}

}  // namespace

void reduireParBlocs(const QImage& source, int niveaux, QImage& cible, const QRect& zone)
{
    const QRect dedans = zone & cible.rect();
    if (dedans.isEmpty())
        return;
    const int cote = 1 << niveaux, largeur = source.width(), hauteur = source.height();
    // Written by several threads: the pixels are detached once, before.
    uchar* octets = cible.bits();
    const qsizetype octetsParLigne = cible.bytesPerLine();
    enParallele(dedans.height(), [&](int debut, int fin) {
        std::vector<std::uint64_t> br(std::size_t(dedans.width())), va(std::size_t(dedans.width()));
        for (int y = dedans.top() + debut; y < dedans.top() + fin; ++y) {
            std::fill(br.begin(), br.end(), 0);
            std::fill(va.begin(), va.end(), 0);
            for (int j = 0; j < cote; ++j) {
                const auto* ligne = reinterpret_cast<const std::uint32_t*>(
                    source.constScanLine(std::min(y * cote + j, hauteur - 1)));
                for (int x = 0; x < dedans.width(); ++x) {
                    const int gauche = (dedans.left() + x) * cote;
                    // Only blocks crossing the right edge pay for clamping: in a source 5 wide
                    // with blocks of 4, the second block reads column 4 four times.
                    if (gauche + cote <= largeur) {
                        for (int i = 0; i < cote; ++i)
                            ajouter(ligne[gauche + i], br[std::size_t(x)], va[std::size_t(x)]);
                    } else {
                        for (int i = 0; i < cote; ++i)
                            ajouter(ligne[std::min(gauche + i, largeur - 1)], br[std::size_t(x)], va[std::size_t(x)]);
                    }
                }
            }
            auto* sortie = reinterpret_cast<std::uint32_t*>(octets + qsizetype(y) * octetsParLigne) + dedans.left();
            for (int x = 0; x < dedans.width(); ++x)
                sortie[x] = moyenne(br[std::size_t(x)], va[std::size_t(x)], niveaux);
        }
    });
}

QImage ContenuReduit::pour(const QImage& contenu, QSizeF taille, bool enPlace)
{
    int niveaux = 0;
    // A width of 1000 drawn at 100 goes through 500 and 250 to 125, three levels. The tests
    // against 1 end the loop even for a zero size.
    while (((contenu.width() >> niveaux) > 1 && (contenu.width() >> niveaux) > 2 * taille.width()) ||
           ((contenu.height() >> niveaux) > 1 && (contenu.height() >> niveaux) > 2 * taille.height()))
        ++niveaux;
    std::lock_guard verrou(verrou_);
    if (niveaux == 0) {
        image_ = QImage();
        return contenu;
    }
    const int cote = 1 << niveaux;
    const QSize voulue((contenu.width() + cote - 1) / cote, (contenu.height() + cote - 1) / cote);
    const QImage source = contenu.format() == QImage::Format_RGB32 ||
                                  contenu.format() == QImage::Format_ARGB32_Premultiplied
                              ? contenu
                              : contenu.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Writing to a QImage can change its cache key, so contents written in place are recognised by
    // their pixel address. Each mode resets the other's mark below, so switching modes rebuilds.
    const bool memes = enPlace ? enPlace_ == contenu.constBits() : cle_ == contenu.cacheKey();
    if (!memes || niveaux != niveaux_ || image_.size() != voulue || image_.format() != source.format()) {
        image_ = QImage(voulue, source.format());
        reduireParBlocs(source, niveaux, image_, image_.rect());
    } else if (!aRefaire_.isEmpty()) {
        // The blocks the change meets.
        const QRect blocs(QPoint(aRefaire_.left() / cote, aRefaire_.top() / cote),
                          QPoint(aRefaire_.right() / cote, aRefaire_.bottom() / cote));
        // Both corners are inclusive: with blocks of 4, changed columns 5 to 9 remake blocks 1 and
        // 2.
        reduireParBlocs(source, niveaux, image_, blocs);
    }
    niveaux_ = niveaux;
    cle_ = enPlace ? 0 : contenu.cacheKey();
    enPlace_ = enPlace ? contenu.constBits() : nullptr;
    aRefaire_ = QRect();
    return image_;
}

void ContenuReduit::changer(const QRect& zone)
{
    std::lock_guard verrou(verrou_);
    // With no kept image there is nothing to patch: the next reduction is made whole. Otherwise
    // changes merge into one bounding rectangle.
    if (!image_.isNull())
        aRefaire_ |= zone;
}

}  // namespace moteur
