/*
 * Exports small documents to PDF and judges the result from outside, by running poppler's
 * command-line tools on the bytes and reading what they print or the pictures they write. Each
 * test fills the elements of a Pravik, calls pdf() and asserts that it holds a value before
 * dereferencing it. The temporary directory holds both the exported file and whatever the tools
 * extract, so it must outlive the reads. A tool that cannot start yields an empty string, which
 * makes the positive checks fail.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "engine/modele/Pravik.h"
#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

// Runs a poppler tool on the PDF and returns what it prints.
QString poppler(const QString& outil, const QByteArray& pdf, QStringList arguments, const QTemporaryDir& dossier)
{
    // The name is fixed: every call in a test overwrites the same file, and WriteOnly truncates it
    // first.
    const QString chemin = dossier.filePath("export.pdf");
    QFile fichier(chemin);
    fichier.open(QIODevice::WriteOnly);
    fichier.write(pdf);
    // Closing flushes the bytes to disk before another process opens the file.
    fichier.close();
    QProcess p;
    arguments.prepend(chemin);
    // Without "-" as its output name, pdftotext would write a .txt file beside the PDF and print
    // nothing.
    if (outil == "pdftotext")
        arguments.append("-");
    p.start(outil, arguments);
    // Waits at most 30 seconds; the outcome is not examined here, so callers see only what was
    // printed.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The fill converts nothing: the numbers of c land as they are in the bitmap, whose colour space
// is Display P3.
QImage uni(int l, int h, QColor c)
{
    QImage image = contexteBitmap(l, h);
    image.fill(c);
    return image;
}

Objet texte(QPointF a, const QString& t)
{
    Objet o = Objet::creer(Genre::texte, a, a, Teinte::noir(), 2, 30);
    o.texte = t;
    return o;
}

}  // namespace

TEST(Pdf, OnePageOfThePixelSizeWithTextsAsTextAndLosslessImages)
{
    QTemporaryDir tmp;
    Pravik d(800, 600, Fond::blanc, 2);
    d.elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), 800, 600, uni(800, 600, QColor(0, 128, 255, 255))));
    // As large as the visible layer, so exporting it by mistake would add a second entry to the
    // image list.
    auto cache = CalquePeinture::creer(QUuid::createUuid(), 800, 600, uni(800, 600, Qt::red));
    cache->setVisible(false);
    d.elements.emplace_back(cache);
    d.elements.emplace_back(texte({100, 500}, "Bonjour Pravik"));
    d.elements.emplace_back(Objet::creer(Genre::fleche, {100, 100}, {400, 300}, Teinte::rouge(), 6, 24));
    const auto pdf = d.pdf();
    ASSERT_TRUE(pdf);

    const QString info = poppler("pdfinfo", *pdf, {}, tmp);
    // One point per pixel: the last constructor argument, 2 here, does not change the page size.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+800 x 600 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\b")));
    EXPECT_TRUE(poppler("pdftotext", *pdf, {}, tmp).contains("Bonjour Pravik"));
    EXPECT_TRUE(poppler("pdffonts", *pdf, {}, tmp).contains("Inter"));  // as text, in its own font

    // One image (the visible layer), losslessly compressed; the hidden one is absent.
    const QStringList images = poppler("pdfimages", *pdf, {"-list"}, tmp).split('\n', Qt::SkipEmptyParts).mid(2);
    // mid(2) has dropped the two header lines of the listing, so each line left is one image.
    ASSERT_EQ(images.size(), 1) << images.join('\n').toStdString();
    EXPECT_FALSE(images[0].contains("jpeg"));
}

TEST(Pdf, NothingUnderARedactionOrBlurBoxCanBeRecovered)
{
    QTemporaryDir tmp;
    Pravik d(400, 300, Fond::blanc, 1);
    QImage photo = uni(400, 300, QColor(255, 255, 255));
    // Fills x 50 to 149 and y 100 to 199, wholly inside the blur box added below. The moduli keep
    // each channel under 256 and make neighbours differ: pixel (50, 100) gets 93, 193, 183.
    for (int y = 100; y < 200; ++y)
        for (int x = 50; x < 150; ++x)
            ecrirePixel(photo, x, y, {std::uint8_t(x * 37 % 251), std::uint8_t(x * y % 253), std::uint8_t(y * 91 % 241), 255});  // the secret picture
    d.elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), 400, 300, photo));
    d.elements.emplace_back(texte({220, 170}, "MOTDEPASSE"));
    d.elements.emplace_back(texte({200, 60}, "Loin"));  // below the boxes, far from them
    // The boxes come after the picture and the word they cover, and before "Visible", which stands
    // clear of both.
    d.elements.emplace_back(Objet::creer(Genre::flou, {40, 90}, {160, 210}, Teinte::noir(), 0, 0));
    d.elements.emplace_back(Objet::creer(Genre::cache, {200, 100}, {390, 200}, Teinte::noir(), 0, 0));
    d.elements.emplace_back(texte({20, 280}, "Visible"));
    const auto pdf = d.pdf();
    ASSERT_TRUE(pdf);

    const QString textes = poppler("pdftotext", *pdf, {}, tmp);
    EXPECT_TRUE(textes.contains("Visible"));
    EXPECT_TRUE(textes.contains("Loin"));  // only what a box covers is flattened
    // Looking for the first letters only also catches a word that was cut short.
    EXPECT_FALSE(textes.contains("MOTDE"));

    // pdfimages writes its files under the img prefix; the assertion below keeps the loop over
    // them from passing with nothing to check.
    poppler("pdfimages", *pdf, {"-png", tmp.filePath("img")}, tmp);
    const QStringList extraites = QDir(tmp.path()).entryList({"img*.png"});
    ASSERT_FALSE(extraites.isEmpty());
    // Whatever part of the page a picture holds, it shows none of the secret
    // picture's exact colours (pictures go in as sRGB).
    const QImage attendu = photo.convertedToColorSpace(QColorSpace::SRgb).convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> secret;
    // QImage rows count from the top and engine y from the bottom, so on this 300-pixel page y =
    // 100 is row 199.
    for (int y = 100; y < 200; ++y)
        for (int x = 50; x < 150; ++x)
            secret.insert(attendu.pixel(x, 299 - y) & RGB_MASK);
    for (const QString& nom : extraites) {
        const QImage image = QImage(tmp.filePath(nom)).convertToFormat(QImage::Format_ARGB32);
        // The secret square has 10,000 pixels; fewer than 100 matches leaves room for colours that
        // coincide by chance.
        int intacts = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                intacts += secret.contains(image.pixel(x, y) & RGB_MASK);
        EXPECT_LT(intacts, 100) << nom.toStdString();  // the secret pixels are gone
    }
}

TEST(Pdf, OneColourLooksTheSameDrawnOrPaintedAndLayersKeepTheirOpacity)
{
    QTemporaryDir tmp;
    const Teinte vert{0.3, 0.6, 0.35, 1};  // Display P3, inside sRGB
    Pravik d(200, 100, Fond::blanc, 1);
    QImage peint = contexteBitmap(200, 100);
    Peintre(peint).remplirRect(Rectangle(0, 0, 100, 100), vert.versQColor());
    d.elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), 200, 100, peint));
    QImage noir = contexteBitmap(200, 100);
    Peintre(noir).remplirRect(Rectangle(100, 0, 50, 100), Qt::black);
    auto demi = CalquePeinture::creer(QUuid::createUuid(), 200, 100, noir);
    demi->setOpacite(0.5);
    d.elements.emplace_back(demi);
    d.elements.emplace_back(Objet::creer(Genre::ligne, {185, 10}, {185, 90}, vert, 20, 0));
    const auto pdf = d.pdf();
    ASSERT_TRUE(pdf);

    // 72 dpi gives one pixel per point, hence the 200 x 100 size expected below; -singlefile
    // leaves the page number out of the file name.
    poppler("pdftoppm", *pdf, {"-png", "-r", "72", "-singlefile", tmp.filePath("page")}, tmp);
    const QImage page = QImage(tmp.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), QSize(200, 100));
    // The samples fall in the painted half (x 0 to 99), in the half-opaque black band (100 to 149)
    // and on the drawn line centred on x = 185.
    const QRgb peinte = page.pixel(50, 50), tracee = page.pixel(185, 50), grise = page.pixel(125, 50);
    EXPECT_NEAR(qRed(tracee), qRed(peinte), 2);
    EXPECT_NEAR(qGreen(tracee), qGreen(peinte), 2);
    EXPECT_NEAR(qBlue(tracee), qBlue(peinte), 2);
    // 0.3 x 255 = 76.5, which rounds to 77: the red that would appear if the P3 number were
    // written without conversion.
    EXPECT_NE(qRed(peinte), 77);  // converted, not the Display P3 numbers
    // Half of 255 is 127.5, with some room for rounding.
    EXPECT_NEAR(qRed(grise), 128, 3);  // black at half opacity over the white page
    EXPECT_EQ(qRed(grise), qBlue(grise));
}
