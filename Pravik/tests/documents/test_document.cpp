#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "Pravik/documents/CheminOctets.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/ProchaineFeuille.h"
#include "engine/fichiers/CodecImage.h"
#include "engine/raster/Raster.h"
#include "engine/tests/Processus.h"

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

// Written by the very bytes of its path, whatever their encoding.
void ecrireOctets(const QString& chemin, const QByteArray& octets)
{
    FILE* f = std::fopen(octetsDuChemin(chemin).constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(octets.constData(), 1, std::size_t(octets.size()), f);
    std::fclose(f);
}

// A 4 × 4 PNG whose header announces `largeur` × `hauteur`.
QByteArray pngAnnoncant(quint32 largeur, quint32 hauteur)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    QImageWriter(&tampon, "png").write(imageTest(4, 4));
    QByteArray octets = tampon.data();
    // The header chunk's sides, then its checksum, without which no reader
    // believes them.
    qToBigEndian(largeur, octets.data() + 16);
    qToBigEndian(hauteur, octets.data() + 20);
    const auto* entete = reinterpret_cast<const Bytef*>(octets.constData() + 12);
    qToBigEndian(quint32(crc32(0, entete, 17)), octets.data() + 29);
    return octets;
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

// What cannot be opened says why, and is refused before it is read: a pipe
// would block the program, a device never ends, a file of the kernel's has
// no size, and a file of gigabytes, or one whose header announces sides no
// image can have, would fill the memory.
TEST(DocumentOuvrir, LaRaisonDUnRefusEstDite)
{
    QTemporaryDir dossier;
    const QString tube = dossier.filePath(QStringLiteral("tube.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    const QString gros = dossier.filePath(QStringLiteral("video.png"));
    {
        // A true PNG header, then 3 GB of nothing (a sparse file).
        QFile f(gros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*moteur::CodecImage::png(imageTest(4, 4)));
        ASSERT_TRUE(f.resize(qint64(3) << 30));
    }
    const QString grosDossier = dossier.filePath(QStringLiteral("gros.pravik"));
    moteur::Pravik dessin(10, 10, moteur::Fond::blanc, 1.0);
    ASSERT_TRUE(DocumentPravik::ecrire(dessin.instantane(), grosDossier));
    {
        QFile f(grosDossier + QStringLiteral("/images/film.mov"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(3) << 30));
    }
    const QString dossierQuelconque = dossier.filePath(QStringLiteral("Vacances"));
    QDir().mkpath(dossierQuelconque);
    // 60 000 × 60 000 announced, 3 GB of nothing behind (a sparse file).
    const QString bombe = dossier.filePath(QStringLiteral("bombe.png"));
    ecrireOctets(bombe, pngAnnoncant(60000, 60000));
    ASSERT_TRUE(QFile::resize(bombe, qint64(3) << 30));
    // 2 000 000 000 × 2 000 000 000 in a hundred bytes, in a format the
    // program does not open: known as none from its first bytes, never sized.
    const QString svg = dossier.filePath(QStringLiteral("bombe-svg.png"));
    ecrireOctets(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000000000\" height=\"2000000000\"/>");
    // 2 000 MB of zeros, under the cap of a file without a header, and the
    // same behind a PNG signature: no header to read, nothing of them decoded.
    const QString zeros = dossier.filePath(QStringLiteral("vacances.png"));
    ecrireOctets(zeros, {});
    ASSERT_TRUE(QFile::resize(zeros, qint64(2000) << 20));
    const QString signatureSeule = dossier.filePath(QStringLiteral("signature.png"));
    ecrireOctets(signatureSeule, QByteArray("\x89PNG\r\n\x1a\n", 8));
    ASSERT_TRUE(QFile::resize(signatureSeule, qint64(2000) << 20));
    const QString illisible = QStringLiteral("ce n’est pas une image lisible");

    struct Cas {
        QString chemin;
        ErreurFichier::Code code;
        QString raison;
    };
    const Cas cas[] = {
        {dossier.filePath(QStringLiteral("absent.png")), ErreurFichier::Code::lectureImpossible,
         QStringLiteral("le fichier est introuvable")},
        {tube, ErreurFichier::Code::lectureImpossible, QStringLiteral("ce n’est pas un fichier ordinaire")},
        {QStringLiteral("/dev/zero"), ErreurFichier::Code::lectureImpossible,
         QStringLiteral("ce n’est pas un fichier ordinaire")},
        {gros, ErreurFichier::Code::lectureTropGrande, QStringLiteral("trop volumineux")},
        {grosDossier, ErreurFichier::Code::lectureTropGrande,
         QStringLiteral("trop volumineux pour être ouvert\u00a0: une de ses images occupe 3\u00a0Go (une image en "
                        "occupe au plus 1,06\u00a0Go).")},
        {dossierQuelconque, ErreurFichier::Code::lectureCorrompue, QStringLiteral("n’est pas un document Pravik")},
        {QStringLiteral("/proc/self/status"), ErreurFichier::Code::lectureImpossible,
         QStringLiteral("ce n’est pas un fichier ordinaire")},
        {bombe, ErreurFichier::Code::lectureTropGrande,
         QStringLiteral("est trop grand pour être ouvert\u00a0: 60\u202F000 × 60\u202F000 pixels")},
        {svg, ErreurFichier::Code::lectureCorrompue, illisible},
        {zeros, ErreurFichier::Code::lectureCorrompue, illisible},
        {signatureSeule, ErreurFichier::Code::lectureCorrompue, illisible},
    };
    const qint64 avant = moteur::memoireMaximale();
    for (const Cas& c : cas) {
        auto ouvert = DocumentPravik::ouvrir(c.chemin);
        ASSERT_FALSE(ouvert) << c.chemin.toStdString();
        EXPECT_EQ(ouvert.erreur().code, c.code) << c.chemin.toStdString();
        EXPECT_TRUE(ouvert.erreur().message.contains(c.raison)) << ouvert.erreur().message.toStdString();
        EXPECT_TRUE(ouvert.erreur().message.contains(QFileInfo(c.chemin).fileName()));
    }
    EXPECT_LT(moteur::memoireMaximale() - avant, qint64(50) << 20);

    // A file the user may not read (root reads everything: nothing to check then).
    if (::geteuid() != 0) {
        const QString prive = dossier.filePath(QStringLiteral("prive.png"));
        ASSERT_TRUE(QImageWriter(prive, "png").write(imageTest(2, 2)));
        QFile::setPermissions(prive, QFileDevice::WriteOwner);
        EXPECT_TRUE(DocumentPravik::ouvrir(prive).erreur().message.contains(
            QStringLiteral("vous n’avez pas le droit de le lire")));
    }
}

// A name is bytes: one that is not UTF-8 opens as well, from the path that
// the command line or a "file:" URL gives.
TEST(DocumentOuvrir, UnNomQuiNEstPasEnUtf8SOuvre)
{
    QTemporaryDir dossier;
    const QByteArray octets = QFile::encodeName(dossier.path()) + "/\xe9t\xe9 \xff.png";
    ecrireOctets(cheminDepuisOctets(octets), *moteur::CodecImage::png(imageTest(6, 5)));
    const QString chemin = cheminDepuisOctets(octets);
    EXPECT_EQ(octetsDuChemin(chemin), octets);
    const QString uri = uriDuChemin(chemin);
    EXPECT_TRUE(uri.endsWith(QStringLiteral("/%E9t%E9%20%FF.png"))) << uri.toStdString();
    EXPECT_EQ(cheminDepuisUri(uri), chemin);
    // Text in UTF-8 stays as it is, emoji included.
    const QString francais = QStringLiteral("/tmp/été 😀.png");
    EXPECT_EQ(cheminDepuisOctets(francais.toUtf8()), francais);
    EXPECT_EQ(octetsDuChemin(francais), francais.toUtf8());

    auto ouvert = DocumentPravik::ouvrir(chemin);
    ASSERT_TRUE(ouvert) << ouvert.erreur().message.toStdString();
    EXPECT_EQ(ouvert->document->pravik().largeur(), 6);
    // Shown as the desktop shows such a name: each byte that is not UTF-8 as
    // U+FFFD, in the title as in a message.
    EXPECT_EQ(ouvert->document->nomAffiche(), QStringLiteral("\uFFFDt\uFFFD \uFFFD"));
    const QByteArray faux = QFile::encodeName(dossier.path()) + "/caf\xe9.png";
    ecrireOctets(cheminDepuisOctets(faux), "pas une image");
    EXPECT_TRUE(DocumentPravik::ouvrir(cheminDepuisOctets(faux))
                    .erreur()
                    .message.startsWith(QStringLiteral("Le fichier «\u00a0caf\uFFFD.png\u00a0» ne peut pas être ouvert")));

    // A package too, saved and opened by the very bytes of its name.
    const QByteArray paquet = QFile::encodeName(dossier.path()) + "/\xff\xfe.pravik";
    const moteur::Pravik dessin(7, 3, moteur::Fond::blanc, 1.0);
    ASSERT_TRUE(DocumentPravik::ecrire(dessin.instantane(), cheminDepuisOctets(paquet)));
    struct stat etat{};
    ASSERT_EQ(::stat(paquet.constData(), &etat), 0);
    EXPECT_TRUE(S_ISDIR(etat.st_mode));
    auto ouvertPaquet = DocumentPravik::ouvrir(cheminDepuisOctets(paquet));
    ASSERT_TRUE(ouvertPaquet) << ouvertPaquet.erreur().message.toStdString();
    EXPECT_FALSE(ouvertPaquet->document->estPhoto());
    EXPECT_EQ(ouvertPaquet->document->pravik().largeur(), 7);
    // Names QTemporaryDir cannot remove: it has them as text.
    std::filesystem::remove_all(QFile::encodeName(dossier.path()).toStdString());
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

