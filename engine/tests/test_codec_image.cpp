#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "engine/fichiers/CodecImage.h"
#include "engine/fichiers/LecteurPng.h"
#include "engine/json/Json.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
    return f.readAll();
}

// A file of the corpus other programs wrote (scripts/fixtures-images).
QByteArray fixture(const char* nom)
{
    return lire(QStringLiteral(PRAVIK_FIXTURES_IMAGES "/") + QLatin1String(nom));
}

// The engine pixel an sRGB colour becomes once decoded.
Pixel depuisSrgb(QColor srgb)
{
    QImage un(1, 1, QImage::Format_ARGB32);
    un.fill(srgb);
    un.setColorSpace(QColorSpace::SRgb);
    return lirePixel(imageMoteur(un), 0, 0);
}

::testing::AssertionResult proche(Pixel lu, Pixel attendu, int tolerance)
{
    const int ecart = std::max({std::abs(lu.r - attendu.r), std::abs(lu.v - attendu.v),
                                std::abs(lu.b - attendu.b), std::abs(lu.a - attendu.a)});
    if (ecart <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "lu (" << int(lu.r) << ", " << int(lu.v) << ", " << int(lu.b) << ", " << int(lu.a) << "), attendu ("
           << int(attendu.r) << ", " << int(attendu.v) << ", " << int(attendu.b) << ", " << int(attendu.a)
           << "), écart " << ecart << " > " << tolerance;
}

struct Point {
    int x, y;  // drawing coordinates, y up
    QColor srgb;
};

const QColor gris(0x80, 0x80, 0x80), rouge(255, 0, 0), bleu(0, 0, 255);
// The fixtures' scene, 40×30: red block top-left, blue block bottom-right.
const std::vector<Point> scene = {{5, 24, rouge}, {30, 4, bleu}, {30, 24, gris}, {5, 4, gris}};

}  // namespace

TEST(CodecImage, OpensFilesWrittenByOtherPrograms)
{
    struct Cas {
        const char* fichier;
        int largeur, hauteur;
        std::vector<Point> points;
        int tolerance;
    };
    const std::vector<Cas> cas = {
        {"entrelace.png", 40, 30, scene, 1},
        {"seize-bits.png", 40, 30,
         {{5, 24, rouge}, {30, 4, bleu}, {5, 4, QColor(0, 255, 0, 128)}}, 2},
        // Written with a plain 2.2 gamma, a shade off the sRGB curve.
        {"gris.png", 40, 30, {{5, 24, QColor(0xc0, 0xc0, 0xc0)}, {30, 4, QColor(0x40, 0x40, 0x40)}}, 2},
        {"palette.png", 40, 30, scene, 1},
        {"progressif.jpg", 40, 30, scene, 6},
        {"cmjn.jpg", 40, 30, scene, 12},
        // Stored 40×30 with orientation 6: opened turned a quarter clockwise,
        // the red block top-right and the blue one bottom-left.
        {"orientation-6.jpg", 30, 40, {{25, 34, rouge}, {5, 9, bleu}, {24, 9, gris}}, 6},
        // First page of two, first frame of two (the second ones are all blue).
        {"pages-lzw.tif", 40, 30, scene, 1},
        {"anime.gif", 40, 30, scene, 1},
        {"perte.webp", 40, 30, scene, 12},
        {"sans-perte.webp", 40, 30, scene, 1},
        {"scene.bmp", 40, 30, scene, 1},
        {"scene.heic", 40, 30, scene, 12},
        {"alpha-10-bits.heic", 40, 30, {{5, 24, rouge}, {30, 4, bleu}, {5, 4, QColor(0, 255, 0, 128)}}, 12},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        const auto image = CodecImage::image(fixture(c.fichier));
        ASSERT_TRUE(image) << image.erreur().message.toStdString();
        EXPECT_EQ(image->format(), formatMoteur);
        EXPECT_EQ(image->colorSpace(), espaceTravail());
        EXPECT_EQ(image->size(), QSize(c.largeur, c.hauteur));
        for (const Point& p : c.points)
            EXPECT_TRUE(proche(lirePixel(*image, p.x, p.y), depuisSrgb(p.srgb), c.tolerance))
                << "au point " << p.x << ", " << p.y;
    }
}

namespace {

ErreurFichier::Code codeDe(const QByteArray& donnees, const LimitesDecodage& limites = {})
{
    const auto image = CodecImage::image(donnees, limites);
    EXPECT_FALSE(image) << "décodée en " << image->width() << " × " << image->height();
    return image ? ErreurFichier::Code::ecritureInconnue : image.erreur().code;
}

void ecrireEntier(QByteArray& octets, qsizetype position, quint32 valeur, bool grosBoutiste, int taille)
{
    for (int i = 0; i < taille; ++i) {
        const int decalage = grosBoutiste ? 8 * (taille - 1 - i) : 8 * i;
        octets[position + i] = char((valeur >> decalage) & 0xff);
    }
}

quint32 crc32(const QByteArray& octets)
{
    quint32 crc = 0xffffffff;
    for (const char c : octets) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// A BMP, JPEG or PNG of the corpus whose header announces other sides.
QByteArray bmpAnnoncant(qint32 largeur, qint32 hauteur)
{
    QByteArray octets = fixture("scene.bmp");
    ecrireEntier(octets, 18, quint32(largeur), false, 4);
    ecrireEntier(octets, 22, quint32(hauteur), false, 4);
    return octets;
}

QByteArray jpegAnnoncant(quint16 largeur, quint16 hauteur)
{
    QByteArray octets = fixture("orientation-6.jpg");
    const qsizetype sof = octets.indexOf(QByteArray("\xff\xc0", 2));
    ecrireEntier(octets, sof + 5, hauteur, true, 2);
    ecrireEntier(octets, sof + 7, largeur, true, 2);
    return octets;
}

QByteArray pngAnnoncant(quint32 largeur, quint32 hauteur)
{
    QByteArray octets = fixture("entrelace.png");
    ecrireEntier(octets, 16, largeur, true, 4);
    ecrireEntier(octets, 20, hauteur, true, 4);
    ecrireEntier(octets, 29, crc32(octets.mid(12, 17)), true, 4);  // the IHDR chunk's CRC
    return octets;
}

// A GIF of the corpus (one 40 × 30 frame) whose logical screen is announced other.
QByteArray gifAnnoncant(quint16 largeur, quint16 hauteur)
{
    QByteArray octets = fixture("anime.gif");
    ecrireEntier(octets, 6, largeur, false, 2);
    ecrireEntier(octets, 8, hauteur, false, 2);
    return octets;
}

// A HEIC whose primary picture is derived ("iden") from an item whose
// declaration is damaged: the decoder must refuse it, not reach the picture.
QByteArray heicDeriveeSansSource()
{
    return QByteArray::fromBase64(
        "AAAAHGZ0eXBoZWljAAAAAG1pZjFoZWljbWlhZgAAAa1tZXRhAAAAAAAAACFoZGxyAAAAAAAAAABwaWN0AAAAAAAAAAAAAAAAAAAA"
        "AA5waXRtAAAAAAACAAAAEGlkYXQAAAAAACgAHgAAADhpbG9jAQAAAERAAAIAAQAAAAAAAAHRAAEAAAAAAAABRAACAAEAAAAAAAAA"
        "AQAAAAAAAAAIAAAAOGlpbmYAAAAAAAIAAAAVaW5mAAJlAAEAAQAAaHZjMQAAAAAVaW5mZQIAAAAAAgAAaWRlbgAAAADYaXBycAAA"
        "ALZpcGNvAAAAdmh2Y0MBA3AAAAAAAAAAAAAe8AD8/fj4AAANAyAAAQAYQAEMAf//A3AAAAMAkAAAAwAAAwAeugJAIQABACpCAQED"
        "cAAAAwCQAAADAAADAB6gIIEFluqumubgQEDAgAAAAwCAAAADAIQiAAEABkQBwXPBiQAAABRpc3BlAAAAAAAAAEAAAABAAAAAFGlz"
        "cGUAAAAAAAAAKAAAAB4AAAAQcGl4aQAAAAADCAgIAAAAGmlwbWEAAAAAAAAAAgABAoECAAICA4QAAAAaaXJlZgAAAAAAAAAOZGlt"
        "ZwACAAEAAQAAc9kPhF4Gisw=");
}

}  // namespace

TEST(CodecImage, BytesThatAreNotAnImageDecodeToAnError)
{
    using C = ErreurFichier::Code;
    const QByteArray png = fixture("entrelace.png");
    for (const QByteArray& octets : {QByteArray(), QByteArray("Liste de courses : pain, lait.\n"),
                                     QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>"),
                                     png.left(png.size() / 2), fixture("scene.heic").left(200),
                                     fixture("morceau-geant.png"), heicDeriveeSansSource()})
        EXPECT_EQ(codeDe(octets), C::lectureCorrompue) << octets.left(40).toStdString();
}

// A file is known from its first bytes, so that one of no format read is
// refused without reading the rest of it.
TEST(CodecImage, AFormatIsKnownFromItsFirstBytes)
{
    const struct {
        const char* fichier;
        const char* format;
    } connus[] = {{"entrelace.png", "png"}, {"progressif.jpg", "jpeg"}, {"pages-lzw.tif", "tiff"},
                  {"anime.gif", "gif"},      {"perte.webp", "webp"},     {"scene.bmp", "bmp"},
                  {"scene.heic", "heic"}};
    for (const auto& c : connus)
        EXPECT_EQ(CodecImage::format(fixture(c.fichier).left(64)), QByteArray(c.format)) << c.fichier;
    for (const QByteArray& octets : {QByteArray(), QByteArray(1 << 16, '\0'), QByteArray("Liste de courses : pain, lait.\n"),
                                     QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>")})
        EXPECT_EQ(CodecImage::format(octets), std::nullopt) << octets.left(40).toStdString();
}

TEST(CodecImage, ImpossibleOrHugeHeadersAreRefusedBeforeAllocating)
{
    using C = ErreurFichier::Code;
    struct Cas {
        const char* nom;
        QByteArray octets;
        C attendu;
    };
    const std::vector<Cas> cas = {
        {"BMP de largeur 0", bmpAnnoncant(0, 30), C::lectureCorrompue},
        {"BMP de largeur négative", bmpAnnoncant(-5, 30), C::lectureCorrompue},
        {"JPEG de 60000 × 60000", jpegAnnoncant(60000, 60000), C::lectureTropGrande},
        {"PNG de 60000 × 60000", pngAnnoncant(60000, 60000), C::lectureTropGrande},
        {"PNG de 70000 × 30", pngAnnoncant(70000, 30), C::lectureTropGrande},
        {"GIF d'écran 65535 × 65535, image 40 × 30", gifAnnoncant(65535, 65535), C::lectureTropGrande},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(codeDe(c.octets), c.attendu) << c.nom;
    // Sides past what the format's own reader accepts: refused either way.
    codeDe(pngAnnoncant(0x7fffffff, 0x7fffffff));
    codeDe(jpegAnnoncant(65535, 65535));
    codeDe(bmpAnnoncant(50000, 50000));
    codeDe(bmpAnnoncant(0x7fffffff, -0x7fffffff));

    // The same bound, lowered, on images whose header is honest.
    EXPECT_EQ(codeDe(fixture("scene.heic"), {.pixelsMax = 1000}), C::lectureTropGrande);
    EXPECT_EQ(codeDe(fixture("progressif.jpg"), {.coteMax = 39}), C::lectureTropGrande);
    EXPECT_TRUE(CodecImage::image(fixture("progressif.jpg"), {.coteMax = 40, .pixelsMax = 1200}));
    // Narrow limits bound that decode only: Qt's own image reading elsewhere
    // in the process (the clipboard's, for one) still takes large images.
    QByteArray grande;
    QBuffer tampon(&grande);
    ASSERT_TRUE(tampon.open(QIODevice::WriteOnly));
    QImage image(1500, 1500, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(&tampon, "png"));
    EXPECT_FALSE(QImage::fromData(grande, "png").isNull());
    // Numbers written the French way, with a narrow space between thousands.
    const auto refus = CodecImage::image(pngAnnoncant(60000, 50000));
    EXPECT_EQ(refus.erreur().message, QStringLiteral("L'image est trop grande pour être ouverte\u00a0: 60\u202F000 × "
                                                     "50\u202F000 pixels (au plus 65\u202F535 pixels de côté et "
                                                     "268,4 millions de pixels)."));
}

namespace {

// An engine image, 40×30 in Display P3: the left half P3's own red (outside
// sRGB, so it only survives with its profile), the top right transparent, the
// bottom right half-transparent blue.
QImage imageP3()
{
    QImage image = contexteBitmap(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ecrirePixel(image, x, y, x < 20 ? Pixel{255, 0, 0, 255} : y >= 15 ? Pixel{} : Pixel{0, 0, 128, 128});
    return image;
}

struct TypeEcrit {
    QString type;
    const char* nomMagick;  // the format ImageMagick's identify names
    bool sansPerte;
};
const std::vector<TypeEcrit> typesEcrits = {
    {typesImage::png, "PNG", true},
    {typesImage::jpeg, "JPEG", false},
    {typesImage::heic, "HEIC", false},
    {typesImage::tiff, "TIFF", true},
};

QString executer(const QString& programme, const QStringList& arguments)
{
    QProcess processus;
    processus.start(programme, arguments);
    EXPECT_TRUE(processus.waitForFinished(30000)) << programme.toStdString();
    EXPECT_EQ(processus.exitCode(), 0) << processus.readAllStandardError().toStdString();
    return QString::fromUtf8(processus.readAllStandardOutput()).trimmed();
}

}  // namespace

// AV1 pictures in the HEIF container: libheif reads them, but AVIF is not a
// format the program opens. (Made here, not among the fixtures: the fuzzer
// takes those as seeds, and AV1 is not code it has to go through.)
TEST(CodecImage, AvifIsNotOpened)
{
    QTemporaryDir tmp;
    QFile png(tmp.filePath("scene.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(fixture("entrelace.png"));
    png.close();
    executer("heif-enc", {"-A", "-q", "90", png.fileName(), "-o", tmp.filePath("scene.avif")});
    const auto lue = CodecImage::image(lire(tmp.filePath("scene.avif")));
    ASSERT_FALSE(lue);
    EXPECT_EQ(lue.erreur().code, ErreurFichier::Code::lectureCorrompue);
    EXPECT_FALSE(CodecImage::taille(lire(tmp.filePath("scene.avif"))));
}

TEST(CodecImage, WrittenImagesReadBackWithTheirColoursAndTransparency)
{
    const QImage original = imageP3();
    for (const TypeEcrit& t : typesEcrits) {
        SCOPED_TRACE(t.nomMagick);
        const auto donnees = CodecImage::encoder(original, t.type, qualiteImage);
        ASSERT_TRUE(donnees);
        const auto relue = CodecImage::image(*donnees);
        ASSERT_TRUE(relue) << relue.erreur().message.toStdString();
        ASSERT_EQ(relue->size(), QSize(40, 30));
        EXPECT_TRUE(proche(lirePixel(*relue, 5, 5), {255, 0, 0, 255}, t.sansPerte ? 0 : 8));
        if (t.sansPerte) {
            EXPECT_EQ(lirePixel(*relue, 30, 25), Pixel{});
            EXPECT_EQ(lirePixel(*relue, 30, 5), (Pixel{0, 0, 128, 128}));
        }
    }
}

// PNG rows are un-premultiplied by the engine itself: every pixel the engine
// format can hold must come back from its file exactly as it was.
TEST(CodecImage, PngKeepsEveryPremultipliedPixel)
{
    QImage toutes = contexteBitmap(256, 256);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            ecrirePixel(toutes, c, a, {std::uint8_t(std::min(a, c)), std::uint8_t(std::min(a, 255 - c)),
                                       std::uint8_t(a / 2), std::uint8_t(a)});
    const auto relue = CodecImage::image(*CodecImage::png(toutes));
    ASSERT_TRUE(relue);
    EXPECT_EQ(*relue, toutes);
}

// Rows read a row at a time are premultiplied by the engine itself: through
// runs of opaque, of transparent and of mixed pixels, and the leftovers of a
// row, exactly as Qt converts them.
TEST(CodecImage, PngRowsPremultiplyAsQtConverts)
{
    QImage droites(515, 256, QImage::Format_RGBA8888);
    for (int y = 0; y < droites.height(); ++y) {
        uchar* ligne = droites.scanLine(y);
        for (int x = 0; x < droites.width(); ++x) {
            const int a = x < 256 ? y : (x * 37 + y) % 256;
            const uchar rgba[] = {uchar(x), uchar(255 - x % 256), uchar(x * 7 + y), uchar(a)};
            std::copy_n(rgba, 4, ligne + x * 4);
        }
    }
    const QImage parQt = droites.convertToFormat(formatMoteur);
    QImage nous(droites.size(), formatMoteur);
    for (int y = 0; y < droites.height(); ++y)
        depuisRgba(droites.constScanLine(y), droites.width(), nous.scanLine(y));
    EXPECT_EQ(nous, parQt);
}

// A PNG read a few rows at a time hands every row once, in order, each
// call stopping after as many rows as it is asked for; a file damaged near
// its end fails after rows were handed over. Once the reading has ended or
// failed, it hands over nothing more.
TEST(CodecImage, PngReadInStepsHandsEveryRowOnce)
{
    constexpr int L = 37, H = 200;
    // Rows that do not compress: the damage lies beyond the data libpng
    // reads for the first rows.
    const auto rangee = [](int y, uchar* rgba) {
        for (int i = 0; i < L * 4; ++i)
            rgba[i] = uchar((std::uint32_t(i) * 2654435761u + std::uint32_t(y) * 40503u) >> 13);
        return true;
    };
    const QByteArray profil = espaceTravail().iccProfile();
    const auto png = ecrirePng({L, H, profil, rangee}, CompressionPng::rapide);
    ASSERT_TRUE(png);
    QByteArray abime = *png;
    const qsizetype dernierOctet = abime.lastIndexOf("IEND") - 9;  // of the image data, before its checksum
    abime[dernierOctet] = char(abime[dernierOctet] ^ 0x5a);
    using Etat = LecturePng::Etat;
    struct Cas {
        const QByteArray* octets;
        int pas;
        Etat fin;
        int appels;  // none when unknown
    };
    const Cas cas[] = {
        {&*png, 1, Etat::finie, H}, {&*png, 7, Etat::finie, 29}, {&*png, H, Etat::finie, 1},
        {&*png, 1000, Etat::finie, 1}, {&abime, 7, Etat::echouee, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pas);
        std::vector<int> lues;
        bool exactes = true;
        LecturePng lecture(*c.octets, {L, H, profil, [&](int y, uchar* rgba) {
                                           std::vector<uchar> attendue(L * 4);
                                           rangee(y, attendue.data());
                                           exactes = exactes && std::equal(attendue.begin(), attendue.end(), rgba);
                                           lues.push_back(y);
                                           return true;
                                       }});
        Etat etat = Etat::enCours;
        int appels = 0;
        for (; etat == Etat::enCours; ++appels) {
            EXPECT_EQ(lecture.lignesLues(), std::min(H, appels * c.pas));
            etat = lecture.lire(c.pas);
        }
        EXPECT_EQ(etat, c.fin);
        if (c.appels)
            EXPECT_EQ(appels, c.appels);
        EXPECT_TRUE(exactes);
        std::vector<int> dansLOrdre(lues.size());
        std::iota(dansLOrdre.begin(), dansLOrdre.end(), 0);
        EXPECT_EQ(lues, dansLOrdre);
        EXPECT_EQ(int(lues.size()), c.fin == Etat::finie ? H : lecture.lignesLues());
        if (c.fin == Etat::echouee)
            EXPECT_GT(lues.size(), 0u);
        EXPECT_EQ(lecture.lire(c.pas), c.fin);
        EXPECT_EQ(int(lues.size()), lecture.lignesLues());
    }
}

// Large pictures are compressed in pieces on several cores at once, each
// piece going on from the rows before it: laid end to end they must make one
// stream that decodes to every pixel, whatever the shape of the picture and
// however many pictures are written together.
TEST(CodecImage, LargePicturesWrittenInPiecesComeBackExactly)
{
    // Rows repeat with a period that straddles the pieces, so that the
    // compressor refers back across them; noise keeps them from being equal.
    const auto motif = [](int l, int h) {
        std::mt19937 alea(7);
        QImage image = contexteBitmap(l, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < l; ++x) {
                const auto a = std::uint8_t((x * 7 + y % 5 * 31) % 256);
                ecrirePixel(image, x, y, {std::uint8_t(alea() % 8 == 0 ? alea() % (a + 1) : a / 2), 0,
                                          std::uint8_t(a / 3), a});
            }
        return image;
    };
    const QHash<QUuid, QImage> images = {
        {QUuid::createUuid(), motif(1500, 2000)},  // a few pieces of a few hundred rows
        {QUuid::createUuid(), motif(40, 60000)},   // narrow rows: a piece starts from many rows before it
        {QUuid::createUuid(), imageP3()},          // small: one piece, with its profile
    };
    const auto dossier = CodecImage::dossierPNG(images);
    ASSERT_TRUE(dossier);
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        const auto* fichier = dossier->entrees()->at(texteUuid(it.key()) + ".png").contenu();
        ASSERT_TRUE(fichier);
        const auto relue = CodecImage::image(*fichier);
        ASSERT_TRUE(relue) << it->width();
        EXPECT_EQ(*relue, *it) << it->width();
        EXPECT_EQ(relue->colorSpace(), it->colorSpace()) << it->width();
    }
}

TEST(CodecImage, WrittenImagesOpenInOtherProgramsWithTheirProfile)
{
    QTemporaryDir dossier;
    for (const TypeEcrit& t : typesEcrits) {
        SCOPED_TRACE(t.nomMagick);
        const QString chemin = dossier.filePath(QLatin1String(t.nomMagick));
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(*CodecImage::encoder(imageP3(), t.type, qualiteImage));
        fichier.close();
        const auto identifier = [&](const char* format) {
            return executer(QStringLiteral("identify"), {QStringLiteral("-format"), QLatin1String(format), chemin});
        };
        EXPECT_EQ(identifier("%m %wx%h"), QStringLiteral("%1 40x30").arg(QLatin1String(t.nomMagick)));
        // ImageMagick's HEIC reader ignores profiles; libheif's own tool shows it.
        if (t.type == typesImage::heic) {
            const QString info = executer(QStringLiteral("heif-info"), {chemin});
            EXPECT_TRUE(info.contains(QStringLiteral("40x30"))) << info.toStdString();
            EXPECT_TRUE(info.contains(QStringLiteral("color profile: prof"))) << info.toStdString();
        } else {
            EXPECT_EQ(identifier("%[profile:icc]"), QStringLiteral("Display P3"));
        }
    }
}

TEST(CodecImage, QualityChangesLossyFormatsOnly)
{
    const QImage original = imageP3();
    const auto png9 = CodecImage::encoder(original, typesImage::png, 0.9);
    const auto png1 = CodecImage::encoder(original, typesImage::png, 0.1);
    EXPECT_EQ(*CodecImage::image(*png9), *CodecImage::image(*png1));
    EXPECT_EQ(*CodecImage::image(*png9), *CodecImage::image(*CodecImage::png(original)));  // both lossless
    const auto jpeg9 = CodecImage::encoder(original, typesImage::jpeg, 0.9);
    const auto jpeg1 = CodecImage::encoder(original, typesImage::jpeg, 0.1);
    EXPECT_LT(jpeg1->size(), jpeg9->size());
}

TEST(CodecImage, WritingAnUnknownTypeOrNoImageFails)
{
    for (const auto& resultat : {CodecImage::encoder(imageP3(), QStringLiteral("text/plain"), qualiteImage),
                                 CodecImage::encoder(imageP3(), QStringLiteral("image/webp"), qualiteImage),
                                 CodecImage::encoder(QImage(), typesImage::png, qualiteImage),
                                 CodecImage::encoder(QImage(), typesImage::heic, qualiteImage)}) {
        ASSERT_FALSE(resultat);
        EXPECT_EQ(resultat.erreur().code, ErreurFichier::Code::ecritureInconnue);
    }
}

TEST(CodecImage, FolderOfPngNamesFilesByUpperCaseIdentifier)
{
    EXPECT_TRUE(CodecImage::dossierPNG({})->entrees()->empty());

    const QUuid a = QUuid::fromString(QStringLiteral("{3f2504e0-4f89-11d3-9a0c-0305e82c3301}"));
    const QUuid b = QUuid::createUuid();
    const auto dossier = CodecImage::dossierPNG({{a, imageP3()}, {b, contexteBitmap(3, 2)}});
    ASSERT_TRUE(dossier);
    const auto& entrees = *dossier->entrees();
    ASSERT_EQ(entrees.size(), 2u);
    const auto taille = [&](const QString& nom) {
        const auto entree = entrees.find(nom);
        return entree == entrees.end() ? QSize() : CodecImage::image(*entree->second.contenu())->size();
    };
    EXPECT_EQ(taille(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301.png")), QSize(40, 30));
    EXPECT_EQ(taille(b.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png")), QSize(3, 2));
}
