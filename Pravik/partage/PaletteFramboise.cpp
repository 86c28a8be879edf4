/*
 * Hands out a reference to a function-local static, initialised once even when several threads
 * call at the same time.
 */
#include "Pravik/partage/PaletteFramboise.h"

namespace pravik {

const Tokens::BrandPalette& paletteFramboise()
{
    static const Tokens::BrandPalette palette{
        "Framboise",
        Tokens::RGB(0x4A1838u),
        Tokens::RGB(0xFCE1EEu),
        Tokens::RGB(0xE77FB0u),
        Tokens::RGB(0x262626u),
        Tokens::RGB(0x313131u),
        Tokens::RGB(0x1C1C1Cu),
        Tokens::RGB(0xFDFCFEu, 0.6),
    };
    return palette;
}

}  // namespace pravik
