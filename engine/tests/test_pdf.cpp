#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "modele/Pravik.h"
#include "raster/Raster.h"

using namespace moteur;

namespace {

// Runs a poppler tool on the PDF and returns what it prints.
QString poppler(const QString& outil, const QByteArray& pdf, QStringList arguments, const QTemporaryDir& dossier)
{
    const QString chemin = dossier.filePath("export.pdf");
    QFile fichier(chemin);
    fichier.open(QIODevice::WriteOnly);
    fichier.write(pdf);
    fichier.close();
    QProcess p;
    arguments.prepend(chemin);
    if (outil == "pdftotext")
        arguments.append("-");
    p.start(outil, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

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
    auto cache = CalquePeinture::creer(QUuid::createUuid(), 800, 600, uni(800, 600, Qt::red));
    cache->setVisible(false);
    d.elements.emplace_back(cache);
    d.elements.emplace_back(texte({100, 500}, "Bonjour Pravik"));
    d.elements.emplace_back(Objet::creer(Genre::fleche, {100, 100}, {400, 300}, Teinte::rouge(), 6, 24));
    const auto pdf = d.pdf();
    ASSERT_TRUE(pdf);

    const QString info = poppler("pdfinfo", *pdf, {}, tmp);
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+800 x 600 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\b")));
    EXPECT_TRUE(poppler("pdftotext", *pdf, {}, tmp).contains("Bonjour Pravik"));
    EXPECT_TRUE(poppler("pdffonts", *pdf, {}, tmp).contains("Inter"));  // as text, in its own font

    // One image (the visible layer), losslessly compressed; the hidden one is absent.
    const QStringList images = poppler("pdfimages", *pdf, {"-list"}, tmp).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(images.size(), 1) << images.join('\n').toStdString();
    EXPECT_FALSE(images[0].contains("jpeg"));
}

TEST(Pdf, NothingUnderARedactionOrBlurBoxCanBeRecovered)
{
    QTemporaryDir tmp;
    Pravik d(400, 300, Fond::blanc, 1);
    QImage photo = uni(400, 300, QColor(255, 255, 255));
    for (int y = 100; y < 200; ++y)
        for (int x = 50; x < 150; ++x)
            ecrirePixel(photo, x, y, {std::uint8_t(x * 37 % 251), std::uint8_t(x * y % 253), std::uint8_t(y * 91 % 241), 255});  // the secret picture
    d.elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), 400, 300, photo));
    d.elements.emplace_back(texte({220, 170}, "MOTDEPASSE"));
    d.elements.emplace_back(Objet::creer(Genre::flou, {40, 90}, {160, 210}, Teinte::noir(), 0, 0));
    d.elements.emplace_back(Objet::creer(Genre::cache, {200, 100}, {390, 200}, Teinte::noir(), 0, 0));
    d.elements.emplace_back(texte({20, 280}, "Visible"));
    const auto pdf = d.pdf();
    ASSERT_TRUE(pdf);

    const QString textes = poppler("pdftotext", *pdf, {}, tmp);
    EXPECT_TRUE(textes.contains("Visible"));
    EXPECT_FALSE(textes.contains("MOTDE"));

    poppler("pdfimages", *pdf, {"-png", tmp.filePath("img")}, tmp);
    const QStringList extraites = QDir(tmp.path()).entryList({"img*.png"});
    ASSERT_FALSE(extraites.isEmpty());
    const QImage attendu = photo.convertedToColorSpace(QColorSpace::SRgb);  // as the PDF carries pictures
    for (const QString& nom : extraites) {
        const QImage image = QImage(tmp.filePath(nom)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), attendu.size());
        int intacts = 0;
        for (int y = 100; y < 200; ++y)
            for (int x = 50; x < 150; ++x) {
                const QRgb p = image.pixel(x, 299 - y), q = attendu.pixel(x, 299 - y);
                intacts += std::abs(qRed(p) - qRed(q)) <= 2 && std::abs(qGreen(p) - qGreen(q)) <= 2 &&
                           std::abs(qBlue(p) - qBlue(q)) <= 2;
            }
        EXPECT_LT(intacts, 100) << nom.toStdString();  // the secret pixels are gone
    }
}
