// The tray icon reads on the panels desktops have, and the symbolic icon can
// be recoloured by them.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Pravik/icones/Icones.h"
#include "Pravik/partage/PaletteFramboise.h"

namespace {

double luminance(QColor c)
{
    const auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contraste(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Panneau {
    const char* nom;
    QColor couleur;
};

// Black and dark grey bars, light grey and white ones.
const Panneau panneaux[] = {
    {"noir", QColor::fromRgb(0x000000)}, {"gris sombre", QColor::fromRgb(0x333333)},
    {"gris clair", QColor::fromRgb(0xEEEEEE)}, {"blanc", QColor::fromRgb(0xFFFFFF)}};

}  // namespace

// Its outline (the opaque pixels beside the panel's) stands out at 3:1 from
// every panel, and a glyph stands out at 3:1 inside it, at the sizes trays use.
TEST(IconePlateau, SeLitSurLesPanneauxSombresEtClairs)
{
    const QIcon icone = pravik::icones::iconePlateau(pravik::paletteFramboise());
    for (int cote : {16, 22, 24, 32}) {
        const QImage image = icone.pixmap(cote, cote).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(cote, cote));
        for (const Panneau& panneau : panneaux) {
            QImage sur(image.size(), QImage::Format_RGB32);
            sur.fill(panneau.couleur);
            QPainter(&sur).drawImage(0, 0, image);
            const auto opaque = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < cote && y < cote && qAlpha(image.pixel(x, y)) == 255;
            };
            int bord = 0;
            QColor couleurBord;
            double glyphe = 0;
            for (int y = 0; y < cote; ++y)
                for (int x = 0; x < cote; ++x) {
                    if (!opaque(x, y))
                        continue;
                    const QColor c = sur.pixelColor(x, y);
                    if (!opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1)) {
                        ++bord;
                        couleurBord = c;
                        EXPECT_GE(contraste(c, panneau.couleur), 3.0) << panneau.nom << ' ' << cote << " (" << x << ',' << y << ')';
                    }
                }
            ASSERT_GT(bord, 0) << cote;
            for (int y = 0; y < cote; ++y)
                for (int x = 0; x < cote; ++x)
                    if (opaque(x, y))
                        glyphe = std::max(glyphe, contraste(sur.pixelColor(x, y), couleurBord));
            EXPECT_GE(glyphe, 3.0) << panneau.nom << ' ' << cote;
        }
    }
}

// StatusNotifier hosts look the icon up by name and draw it in their colours.
TEST(IconePlateau, NommeLIconeSymbolique)
{
    EXPECT_EQ(pravik::icones::iconePlateau(pravik::paletteFramboise()).name(), QStringLiteral("fr.tulza.pravik.capture-symbolic"));
}

// A symbolic icon is recoloured by filling its shapes: it has no stroke and
// one colour only, and it draws something.
TEST(IconeSymbolique, DesFormesPleinesDUneSeuleCouleur)
{
    const QString svg = QString::fromUtf8(pravik::icones::svgSymbolique());
    EXPECT_FALSE(svg.contains(QLatin1String("stroke")));
    QStringList couleurs;
    for (const auto& m : QRegularExpression(QStringLiteral("#[0-9a-fA-F]{6}")).globalMatch(svg))
        couleurs.append(m.captured().toLower());
    couleurs.removeDuplicates();
    EXPECT_EQ(couleurs.size(), 1) << couleurs.join(u' ').toStdString();
    const QImage image = pravik::icones::rendre(pravik::icones::svgSymbolique(), 16);
    int encre = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            encre += qAlpha(image.pixel(x, y)) > 128;
    EXPECT_GT(encre, 30);
}

// Each program's icon, drawn ahead for the sides windows are given and on
// demand for the others, is its drawing at the side asked, whichever way it
// was drawn.
TEST(IconeApplication, ChaqueCoteEstLeDessinACeCote)
{
    for (const auto programme : {pravik::icones::Programme::pravik, pravik::icones::Programme::capture}) {
        const QIcon icone = pravik::icones::iconeApplication(programme, pravik::paletteFramboise());
        const QByteArray svg = pravik::icones::svgApplication(programme, pravik::paletteFramboise());
        for (int cote : {16, 22, 24, 32, 48, 64, 128, 20, 256}) {
            const QImage image = icone.pixmap(QSize(cote, cote)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(image, pravik::icones::rendre(svg, cote)) << cote;
        }
    }
}
