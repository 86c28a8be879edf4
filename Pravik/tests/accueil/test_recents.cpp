#include "Accueil.h"

#include "Pravik/accueil/Apercu.h"
#include "Pravik/accueil/VignetteRecente.h"
#include "Pravik/documents/CheminOctets.h"
#include "engine/fichiers/CodecImage.h"
#include "engine/modele/Pravik.h"
#include "engine/raster/Raster.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

using namespace pravik;

namespace {

// A package of one paint layer of `couleur` (its preview is written with it).
QString ecrirePaquet(const QString& chemin, int largeur, int hauteur, QColor couleur = QColor(40, 160, 90))
{
    QImage image = moteur::contexteBitmap(largeur, hauteur);
    image.fill(couleur);
    const moteur::Pravik dessin(image, 1.0);
    auto paquet = moteur::Pravik::paquet(dessin.instantane());
    EXPECT_TRUE(paquet && paquet->ecrire(chemin));
    return chemin;
}

QString ecrirePng(const QString& chemin, int largeur, int hauteur)
{
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.fill(QColor(20, 60, 220));
    EXPECT_TRUE(QImageWriter(chemin, "png").write(image));
    return chemin;
}

QString ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return chemin;
}

// A photo stored 2800 × 4400, its left half red and its right half blue, as a
// JPEG whose orientation tag (6) turns it a quarter clockwise when shown:
// 4400 × 2800, red above blue.
QString ecrireJpegTourne(const QString& chemin)
{
    QImage image(2800, 4400, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 220));
    QPainter(&image).fillRect(0, 0, 1400, 4400, QColor(220, 40, 30));
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&tampon, "jpeg").write(image));
    // An APP1 segment after the start marker: Exif, a big-endian TIFF header,
    // one entry (Orientation, SHORT, 1, 6), no next directory.
    const QByteArray exif("\xff\xe1\x00\x22" "Exif\0\0" "MM\x00\x2a\x00\x00\x00\x08"
                          "\x00\x01" "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                          "\x00\x00\x00\x00", 36);
    QByteArray jpeg = tampon.data();
    return ecrire(chemin, jpeg.insert(2, exif));
}

// A PNG header announcing a picture of 100 000 × 100 000 pixels, and no pixels.
QByteArray pngDemesure()
{
    QByteArray ihdr("IHDR");
    for (quint32 cote : {100000u, 100000u})
        for (int decalage : {24, 16, 8, 0})
            ihdr.append(char((cote >> decalage) & 0xFF));
    ihdr.append("\x08\x06\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append("\x00\x00\x00\x0d", 4);
    png.append(ihdr);
    png.append("\x00\x00\x00\x00", 4);  // a wrong checksum: damaged as well as huge
    return png;
}

}  // namespace

TEST(Apercus, LePaquetDonneSonApercuLImageSaVignetteLeResteRien)
{
    QTemporaryDir dossier;
    const QString paquet = ecrirePaquet(dossier.filePath("Plan.final.pravik"), 1600, 1000);
    const auto apercuPaquet = chargerApercu(paquet);
    ASSERT_TRUE(apercuPaquet);
    // The package's 512 × 320 preview, scaled to cover 440 × 280.
    EXPECT_EQ(apercuPaquet->size(), QSize(448, 280));
    const QColor vert = apercuPaquet->pixelColor(10, 10);
    EXPECT_GT(vert.green(), vert.red() + 60);

    const auto apercuImage = chargerApercu(ecrirePng(dossier.filePath("grande.png"), 3000, 1000));
    ASSERT_TRUE(apercuImage);
    // Scaled down to cover the thumbnail area, no more.
    EXPECT_EQ(apercuImage->size(), QSize(840, 280));
    EXPECT_EQ(chargerApercu(ecrirePng(dossier.filePath("petite.png"), 50, 40))->size(), QSize(50, 40));
    // A photo read at about the thumbnail's size, the right way up.
    const auto apercuPhoto = chargerApercu(ecrireJpegTourne(dossier.filePath("photo.jpg")));
    ASSERT_TRUE(apercuPhoto);
    EXPECT_EQ(apercuPhoto->size(), QSize(440, 280));
    for (const auto& [y, rouge] : {std::pair{20, true}, std::pair{260, false}}) {
        const QColor c = apercuPhoto->pixelColor(220, y);
        EXPECT_EQ(c.red() > c.blue(), rouge) << y;
    }

    QDir(dossier.path()).mkdir("Vide.pravik");
    QFile::link(dossier.filePath("grande.png"), dossier.filePath("lien.png"));
    for (const QString& rien : {dossier.filePath("Vide.pravik"), ecrire(dossier.filePath("abime.pravik.png"), "pas une image"),
                                ecrire(dossier.filePath("enorme.png"), pngDemesure()), dossier.filePath("lien.png"),
                                dossier.filePath("absent.png")})
        EXPECT_FALSE(chargerApercu(rien)) << rien.toStdString();
}

TEST(Apercus, LaDateDitAujourdhuiHierOuLeJourEtLeMois)
{
    QTemporaryDir dossier;
    const QString chemin = ecrire(dossier.filePath("a.png"), "x");
    const QDate aujourdhui(2026, 12, 14);
    const struct {
        QDate date;
        const char* texte;
    } cas[] = {
        {aujourdhui, "Aujourd'hui"},
        {aujourdhui.addDays(-1), "Hier"},
        {QDate(2024, 2, 3), "3 février"},
        {QDate(2026, 8, 21), "21 août"},
    };
    for (const auto& c : cas) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(c.date, QTime(12, 0)), QFileDevice::FileModificationTime));
        f.close();
        EXPECT_EQ(texteDateRecent(chemin, aujourdhui), QString::fromUtf8(c.texte));
    }
    EXPECT_EQ(texteDateRecent(dossier.filePath("absent.png"), aujourdhui), QString());
}

// A name that is not UTF-8 gives its thumbnail and its date all the same:
// the file is found by the very bytes of its name.
TEST(Apercus, UnNomQuiNEstPasEnUtf8DonneSonApercuEtSaDate)
{
    QTemporaryDir dossier;
    const QByteArray racine = QFile::encodeName(dossier.path());
    // Names QTemporaryDir cannot remove: it has them as text.
    const auto nettoyage = qScopeGuard([&] { std::filesystem::remove_all(racine.toStdString()); });
    const QString paquet = ecrirePaquet(cheminDepuisOctets(racine + "/caf\xe9.pravik"), 800, 600);
    const QString png = cheminDepuisOctets(racine + "/\xe9t\xe9.png");
    std::ofstream(octetsDuChemin(png).toStdString(), std::ios::binary)
        << moteur::CodecImage::png(QImage(QSize(30, 20), QImage::Format_RGB32))->toStdString();
    // Written just now, as the folder that holds them was.
    const QDate jour = QFileInfo(dossier.path()).lastModified().date();
    for (const QString& chemin : {paquet, png}) {
        EXPECT_TRUE(chargerApercu(chemin)) << octetsDuChemin(chemin).toStdString();
        EXPECT_EQ(texteDateRecent(chemin, jour), QStringLiteral("Aujourd'hui")) << octetsDuChemin(chemin).toStdString();
    }
}

// A tile shows the placeholder, then its thumbnail once it is made off the
// main thread; its title is the name without the last extension.
TEST_F(AccueilTest, UneVignetteMontreSonApercuQuandIlArrive)
{
    QTemporaryDir dossier;
    VignetteRecente tuile(ecrirePaquet(dossier.filePath("Plan.final.pravik"), 800, 600));
    EXPECT_EQ(tuile.label().title, QStringLiteral("Plan.final"));
    QTRY_VERIFY_WITH_TIMEOUT(tuile.apercuTermine(), 20000);
    EXPECT_TRUE(tuile.style().image().has_value());

    VignetteRecente abimee(ecrire(dossier.filePath("Abimee.png"), "pas une image"));
    QTRY_VERIFY_WITH_TIMEOUT(abimee.apercuTermine(), 20000);
    EXPECT_FALSE(abimee.style().image().has_value());
}
