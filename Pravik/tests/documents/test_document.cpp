#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

#include "documents/DocumentPravik.h"
#include "documents/ProchaineFeuille.h"
#include "fichiers/CodecImage.h"
#include "raster/Raster.h"

using namespace pravik;
using moteur::ErreurFichier;

namespace {

QImage imageTest(int largeur, int hauteur)
{
    QImage image = moteur::contexteBitmap(largeur, hauteur);
    image.fill(QColor(200, 40, 30));
    return image;
}

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ecrireOctets(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

struct DemandeRemiseAZero {
    ~DemandeRemiseAZero() { prochaineFeuille() = ProchaineFeuille{}; }
};

}  // namespace

TEST(DocumentNouveau, SansDemandeUneFeuilleBlancheDe1600Sur1000)
{
    DemandeRemiseAZero remise;
    DocumentPravik document;
    EXPECT_EQ(document.pravik().largeur(), 1600);
    EXPECT_EQ(document.pravik().hauteur(), 1000);
    EXPECT_EQ(document.pravik().fond, moteur::Fond::blanc);
    EXPECT_EQ(document.pravik().echelle, 1.0);
    EXPECT_TRUE(document.pravik().calques().empty());
    EXPECT_FALSE(document.estPhoto());
    EXPECT_TRUE(document.fichier().isEmpty());
    EXPECT_EQ(document.nomAffiche(), QStringLiteral("Sans titre"));
}

TEST(DocumentNouveau, LImageDemandeeNeSertQuUneFoisLaTailleEtLeFondRestent)
{
    DemandeRemiseAZero remise;
    prochaineFeuille() = {300, 200, true, imageTest(64, 48)};
    DocumentPravik premier;
    EXPECT_EQ(premier.pravik().largeur(), 64);
    EXPECT_EQ(premier.pravik().calques().size(), 1u);
    EXPECT_FALSE(prochaineFeuille().image);

    DocumentPravik second;
    EXPECT_EQ(second.pravik().largeur(), 300);
    EXPECT_EQ(second.pravik().hauteur(), 200);
    EXPECT_EQ(second.pravik().fond, moteur::Fond::transparent);
    EXPECT_TRUE(second.pravik().calques().empty());
}

TEST(DocumentNouveau, HorsDuFilPrincipalLImageResteEnAttente)
{
    DemandeRemiseAZero remise;
    prochaineFeuille().image = imageTest(64, 48);
    std::int64_t largeur = 0;
    std::thread([&] { largeur = DocumentPravik().pravik().largeur(); }).join();
    EXPECT_EQ(largeur, 1600);
    EXPECT_TRUE(prochaineFeuille().image);
}

class DocumentPhoto : public ::testing::TestWithParam<const char*> {};

// Every image format opens as a photo of one paint layer, detached from its
// file at once: saving can never reach it.
TEST_P(DocumentPhoto, SOuvreEnPhotoDetacheeDeSonFichier)
{
    QTemporaryDir dossier;
    const QString format = QString::fromLatin1(GetParam());
    const QString chemin = dossier.filePath(QStringLiteral("Vacances.") + format);
    const QImage image = imageTest(40, 30).convertToFormat(QImage::Format_RGB32);
    if (format == u"heic")
        ecrireOctets(chemin, *moteur::CodecImage::encoder(image, moteur::typesImage::heic, 0.9));
    else if (format == u"gif") {  // Qt reads GIF but cannot write it: a 1 × 1 one, by hand
        // The pixel's code bytes "D\x01" stand apart: a hex escape would take the D in.
        static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                                  ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                                  "D\x01\x00;";
        ecrireOctets(chemin, QByteArray(gif, sizeof gif - 1));
    } else
        ASSERT_TRUE(QImageWriter(chemin, format.toLatin1()).write(image));

    auto ouvert = DocumentPravik::ouvrir(chemin);
    ASSERT_TRUE(ouvert) << ouvert.erreur().message.toStdString();
    const DocumentPravik& document = *ouvert->document;
    EXPECT_TRUE(document.estPhoto());
    EXPECT_EQ(document.pravik().largeur(), format == u"gif" ? 1 : 40);
    EXPECT_EQ(document.pravik().echelle, 1.0);
    EXPECT_EQ(document.pravik().calques().size(), 1u);
    EXPECT_TRUE(document.fichier().isEmpty());
    EXPECT_EQ(document.source(), chemin);
    EXPECT_EQ(document.nomAffiche(), QStringLiteral("Vacances"));
}

INSTANTIATE_TEST_SUITE_P(Formats, DocumentPhoto,
                         ::testing::Values("png", "jpeg", "heic", "tiff", "gif", "bmp", "webp"));

TEST(DocumentOuvrir, NomSansSaDerniereExtension)
{
    EXPECT_EQ(nomSansExtension(QStringLiteral("/x/scan.2024.tiff")), QStringLiteral("scan.2024"));
    EXPECT_EQ(nomSansExtension(QStringLiteral("/x/sansextension")), QStringLiteral("sansextension"));
    EXPECT_EQ(nomSansExtension(QStringLiteral("/x/Dessin.pravik")), QStringLiteral("Dessin"));
}

TEST(DocumentOuvrir, CeQuiNEstPasUneImageOuUnPaquetEchoue)
{
    QTemporaryDir dossier;
    const QString texte = dossier.filePath(QStringLiteral("faux.png"));
    ecrireOctets(texte, "ceci n'est pas une image");
    const QString sansJson = dossier.filePath(QStringLiteral("vide.pravik"));
    QDir().mkpath(sansJson);

    for (const QString& chemin : {texte, sansJson, dossier.filePath(QStringLiteral("absent.png"))}) {
        auto ouvert = DocumentPravik::ouvrir(chemin);
        ASSERT_FALSE(ouvert) << chemin.toStdString();
        EXPECT_FALSE(ouvert.erreur().message.isEmpty());
    }
    EXPECT_EQ(DocumentPravik::ouvrir(texte).erreur().code, ErreurFichier::Code::lectureCorrompue);
}

TEST(DocumentEnregistrer, UnePhotoEnregistreeDonneUnPaquetEtLaPhotoResteIntacte)
{
    QTemporaryDir dossier;
    const QString photo = dossier.filePath(QStringLiteral("photo.jpeg"));
    ASSERT_TRUE(QImageWriter(photo, "jpeg").write(imageTest(50, 20).convertToFormat(QImage::Format_RGB32)));
    const QByteArray avant = lire(photo);

    auto ouvert = DocumentPravik::ouvrir(photo);
    ASSERT_TRUE(ouvert);
    const QString paquet = dossier.filePath(QStringLiteral("photo.pravik"));
    ASSERT_TRUE(DocumentPravik::ecrire(ouvert->document->instantane(), paquet));
    EXPECT_EQ(lire(photo), avant);

    auto relu = DocumentPravik::ouvrir(paquet);
    ASSERT_TRUE(relu) << relu.erreur().message.toStdString();
    EXPECT_FALSE(relu->document->estPhoto());
    EXPECT_EQ(relu->document->fichier(), paquet);
    EXPECT_EQ(relu->document->nomAffiche(), QStringLiteral("photo"));
    EXPECT_EQ(relu->document->pravik().largeur(), 50);
    EXPECT_EQ(relu->document->pravik().calques().size(), 1u);
}

