// The display image's conversion to the screen's colours that remembers the
// colours it met gives the bytes QImage's own conversion gives, for colours
// outside the screen's gamut too, whether a colour was met before or not,
// and on rows of many colours that it converts directly.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QRandomGenerator>
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/toile/ConversionEcran.h"

using namespace pravik;

namespace {

QColorTransform versSrgb()
{
    return moteur::espaceTravail().transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
}

QRgb octets(const QImage& image, int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; }

// The first pixel where two images differ in their bytes (the alpha byte,
// which QImage::pixel hides in this format, included), told; none when they
// are the same.
std::optional<std::string> difference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (octets(a, x, y) != octets(b, x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       QString::number(octets(a, x, y), 16).toStdString() + " instead of " +
                       QString::number(octets(b, x, y), 16).toStdString();
    return std::nullopt;
}

// Converts the whole of `image` twice, its colours new to `conversion` then
// remembered, checking each time against Qt's own conversion, which it
// answers.
QImage convertieDeuxFois(const ConversionEcran& conversion, const QImage& image)
{
    QImage attendue = image.copy();
    attendue.applyColorTransform(versSrgb());
    for (const bool dejaVues : {false, true}) {
        SCOPED_TRACE(dejaVues ? "colours met before" : "new colours");
        QImage convertie = image.copy();
        conversion.convertir(convertie, convertie.rect());
        const auto ecart = difference(convertie, attendue);
        EXPECT_FALSE(ecart) << *ecart;
    }
    return attendue;
}

}  // namespace

TEST(ConversionEcran, GivesTheBytesOfQtsOwnConversion)
{
    // Black, white, greys, the edges of each channel, the drawing space's
    // primaries (beyond the screen's gamut) and some colours between; in
    // the image's alpha byte, which the conversion makes opaque, any value.
    std::vector<QRgb> table = {0xff000000, 0xffffffff, 0xff808080, 0xff010101, 0xfffefefe, 0xffff0000,
                               0xff00ff00, 0xff0000ff, 0xffffff00, 0xff00ffff, 0xffff00ff, 0xff01fe7f,
                               0xff284878, 0x00000000, 0x00ff0000, 0x7f00ff00, 0x01123456};
    QRandomGenerator hasard(21);
    for (int i = 0; i < 40; ++i)
        table.push_back(hasard.generate());

    // Rows of the table's colours, repeated (met before) in various orders;
    // then rows of many new colours each, which the conversion takes whole.
    const int largeur = int(table.size()) * 2;
    QImage image(largeur, 12, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < largeur; ++x)
            ligne[x] = y < 6 ? table[std::size_t((x * (y + 1) + y) % int(table.size()))] : hasard.generate();
    }
    const ConversionEcran conversion(versSrgb());
    const QImage attendue = convertieDeuxFois(conversion, image);

    // Only the area asked for changes.
    QImage partielle = image.copy();
    const QRect zone(3, 2, 20, 5);
    conversion.convertir(partielle, zone);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < largeur; ++x)
            ASSERT_EQ(octets(partielle, x, y), octets(zone.contains(x, y) ? attendue : image, x, y)) << x << "," << y;
}

TEST(ConversionEcran, RunsOfOneColourGiveTheBytesOfQtsOwnConversion)
{
    // Flat paint and the sheet come as runs: of one colour under several
    // alpha bytes (one opaque colour), broken by another colour, by one met
    // for the first time, or by one a single pixel long; each converted as
    // met for the first time, then as remembered.
    const QRgb rouge = 0xffc83c28, rougeAutreAlpha = 0x00c83c28, gris = 0xff7f7f80, neuf = 0xff3a1f6c;
    const std::vector<std::vector<std::pair<QRgb, int>>> rangees = {
        {{rouge, 9}, {rougeAutreAlpha, 4}, {rouge, 3}},
        {{gris, 5}, {neuf, 3}, {gris, 6}, {rouge, 1}, {gris, 1}},
        {{neuf, 1}, {rouge, 7}, {neuf, 8}},
    };
    QImage image(16, int(rangees.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (const auto& [couleur, longueur] : rangees[std::size_t(y)])
            ligne = std::fill_n(ligne, longueur, couleur);
    }
    convertieDeuxFois(ConversionEcran(versSrgb()), image);
}
