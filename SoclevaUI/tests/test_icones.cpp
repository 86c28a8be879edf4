/*
 * Checks that an icon name leads to the right embedded SVG or to a null icon, and that rendering
 * paints the drawing in the requested colour on a transparent ground.
 */
#include "SoclevaUI/theme/Icon.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace socleva;

namespace {

// The number of pixels of `image` close to `teinte` and fairly opaque.
int pixelsDe(const QImage& image, QColor teinte)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // fromRgba keeps the pixel's alpha, which the plain QRgb constructor would drop.
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Adds 1 when every test holds. For a red of 220, values 213 to 227 pass; faint edge
            // pixels don't count.
            n += c.alpha() > 200 && std::abs(c.red() - teinte.red()) < 8 && std::abs(c.green() - teinte.green()) < 8
              && std::abs(c.blue() - teinte.blue()) < 8;
        }
    return n;
}

}  // namespace

TEST(Icones, SymbolesImagesEtAbsents)
{
    struct Cas {
        const char* nom;
        const char* source;  // null: no icon
    } cas[] = {
        {"eye.slash", ":/Socleva_SoclevaUI.bundle/symbols/eye.slash.svg"},
        {"app", ":/Socleva_SoclevaUI.bundle/symbols/app.svg"},
        {"circle", ":/Socleva_SoclevaUI.bundle/symbols/circle.svg"},
        {"close-circle", ":/Socleva_SoclevaUI.bundle/flex-close-circle.svg"},
        {"pas-une-icone", nullptr},
        {"pas.un.symbole", nullptr},
    };
    // Names with and without a dot occur among both found and absent icons, so neither form alone
    // decides the result.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Icon i = Icon::flex(QString::fromLatin1(c.nom));
        EXPECT_EQ(i.isNull(), c.source == nullptr);
        if (c.source)
            EXPECT_EQ(i.source(), QString::fromLatin1(c.source));
    }
}

TEST(Icones, TeinteRemplaceLaCouleurCourante)
{
    const QColor rouge(220, 30, 40);
    const QImage image = Icon::flex(QStringLiteral("close-circle")).render(QSize(48, 48), rouge);
    EXPECT_GT(pixelsDe(image, rouge), 50);
    // The corner lies outside the drawing and must stay clear, which a tint flooding the whole
    // image would fail.
    EXPECT_EQ(QColor::fromRgba(image.pixel(0, 0)).alpha(), 0);
    const QImage vide = Icon().render(QSize(8, 8), rouge);
    EXPECT_EQ(pixelsDe(vide, rouge), 0);
}
