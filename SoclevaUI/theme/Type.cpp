/*
 * Supplies the interface's fonts, all drawn from one shared cache. Plain fonts come straight from
 * the cache by reference, while the tracked style is a copy with letter spacing added. The type
 * scale keeps its own copies, without tracking.
 */
#include "SoclevaUI/theme/Type.h"

#include "design-tokens/Tokens.h"

#include <QWidget>

namespace socleva {

FontCache& interFontCache()
{
    // Built at the first call, then shared by all callers until the program ends.
    static FontCache cache(QString::fromLatin1(Tokens::Typography::family), {300, 400, 500, 600, 700});
    return cache;
}

const QFont& interFont(double size, double weight) { return interFontCache().font(size, weight); }

QFont brumelFont(double size, double weight)
{
    // Works on a copy: spacing set on the cached font would reach its other users.
    QFont f = interFont(size, weight);
    f.setLetterSpacing(QFont::AbsoluteSpacing, size * Tokens::Typography::tracking);
    return f;
}

void brumelText(QWidget* vue, double size, double weight) { vue->setFont(brumelFont(size, weight)); }

namespace Font {

const QFont& brumelCaption()
{
    // A static copy, so the returned reference stays valid whatever the cache does later. The
    // other sizes of the scale work alike.
    static const QFont f = interFont(Tokens::Typography::caption, Tokens::Typography::weightRegular);
    return f;
}

const QFont& brumelBody()
{
    static const QFont f = interFont(Tokens::Typography::body, Tokens::Typography::weightRegular);
    return f;
}

const QFont& brumelSubheading()
{
    static const QFont f = interFont(Tokens::Typography::subheading, Tokens::Typography::weightLight);
    return f;
}

const QFont& brumelHeading()
{
    static const QFont f = interFont(Tokens::Typography::heading, Tokens::Typography::weightLight);
    return f;
}

const QFont& brumelHeadingLarge()
{
    static const QFont f = interFont(Tokens::Typography::headingLarge, Tokens::Typography::weightLight);
    return f;
}

}  // namespace Font

}  // namespace socleva
