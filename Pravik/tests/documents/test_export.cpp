#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>

#include "Pravik/documents/Export.h"
#include "engine/fichiers/CodecImage.h"
#include "engine/raster/Raster.h"

using namespace pravik;

namespace {

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

moteur::Pixel pixelLu(const QString& chemin)
{
    auto image = moteur::CodecImage::image(lire(chemin));
    EXPECT_TRUE(image);
    return image ? moteur::lirePixel(*image, 5, 5) : moteur::Pixel{};
}

}  // namespace

// JPEG and HEIC cannot hold transparency: a transparent sheet is laid on
// white. PNG and TIFF keep it; a white sheet is white everywhere anyway.
TEST(Export, LaTransparenceSelonLeFormat)
{
    QTemporaryDir dossier;
    const moteur::Pravik transparent(20, 20, moteur::Fond::transparent, 1);
    const moteur::Pravik blanc(20, 20, moteur::Fond::blanc, 1);
    struct Cas {
        const moteur::Pravik& pravik;
        const char* nom;
        std::uint8_t alpha;
        std::uint8_t rouge;
    };
    for (const Cas& cas : {Cas{transparent, "t.jpg", 255, 255}, Cas{transparent, "t.heic", 255, 255},
                           Cas{transparent, "t.png", 0, 0}, Cas{transparent, "t.tiff", 0, 0},
                           Cas{blanc, "b.png", 255, 255}}) {
        const QString chemin = dossier.filePath(QString::fromLatin1(cas.nom));
        auto ecrit = ecrireExport(cas.pravik, chemin);
        ASSERT_TRUE(ecrit) << cas.nom << ": " << ecrit.erreur().message.toStdString();
        const moteur::Pixel p = pixelLu(chemin);
        EXPECT_EQ(p.a, cas.alpha) << cas.nom;
        EXPECT_NEAR(p.r, cas.rouge, 3) << cas.nom;
    }
}

// Every name the export accepts, whatever its case, writes the bytes of its
// format, as the first bytes of the file say; a name it does not know, a PNG.
TEST(Export, ChaqueExtensionEcritSonFormat)
{
    QTemporaryDir dossier;
    const moteur::Pravik pravik(30, 20, moteur::Fond::blanc, 1);
    const QByteArray png("\x89PNG\r\n\x1a\n", 8), jpeg("\xff\xd8\xff", 3), tiffLE("II*\0", 4), tiffBE("MM\0*", 4);
    const struct {
        const char* nom;
        QByteArray debut;       // the format's signature at the start…
        QByteArray debutAutre;  // …or this one (TIFF in either byte order)
        QByteArray ftyp;        // for HEIF: "ftyp" at byte 4, then one of the brands
    } cas[] = {
        {"a.png", png, {}, {}},      {"a.PNG", png, {}, {}},       {"a.jpg", jpeg, {}, {}},
        {"a.jpeg", jpeg, {}, {}},    {"a.JPEG", jpeg, {}, {}},     {"a.tif", tiffLE, tiffBE, {}},
        {"a.tiff", tiffLE, tiffBE, {}}, {"a.heic", {}, {}, "heic mif1"}, {"a.heif", {}, {}, "heic mif1"},
        {"a.pdf", "%PDF-", {}, {}},  {"a.xyz", png, {}, {}},
    };
    for (const auto& c : cas) {
        const QString chemin = dossier.filePath(QString::fromLatin1(c.nom));
        auto ecrit = ecrireExport(pravik, chemin);
        ASSERT_TRUE(ecrit) << c.nom << ": " << ecrit.erreur().message.toStdString();
        const QByteArray octets = lire(chemin);
        if (!c.ftyp.isEmpty()) {
            EXPECT_EQ(octets.mid(4, 4), "ftyp") << c.nom;
            EXPECT_TRUE(c.ftyp.split(' ').contains(octets.mid(8, 4))) << c.nom << ": " << octets.mid(8, 4).toStdString();
        } else {
            EXPECT_TRUE(octets.startsWith(c.debut) || (!c.debutAutre.isEmpty() && octets.startsWith(c.debutAutre)))
                << c.nom << ": " << octets.left(8).toHex().toStdString();
        }
    }
}

TEST(Export, UneEcritureImpossibleEchoueSansLaisserDeFichier)
{
    QTemporaryDir dossier;
    // A folder already holds the name: the file cannot take its place.
    const QString occupe = dossier.filePath(QStringLiteral("x.png"));
    QDir().mkpath(occupe);
    const moteur::Pravik pravik(30, 20, moteur::Fond::blanc, 1);
    auto ecrit = ecrireExport(pravik, occupe);
    ASSERT_FALSE(ecrit);
    EXPECT_FALSE(ecrit.erreur().message.isEmpty());
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("x.png")});
    EXPECT_TRUE(QFileInfo(occupe).isDir());
}

// A disk that fills up during an export is named, as a save names it, and
// nothing half written stays behind.
TEST(Export, UnDisquePleinEstNomme)
{
    QTemporaryDir dossier;
    if (::mount("pravik-essai", QFile::encodeName(dossier.path()).constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "un petit disque ne se monte qu’avec les droits d’administration";
    struct Demonter {
        QByteArray chemin;
        ~Demonter() { ::umount2(chemin.constData(), MNT_DETACH); }
    } demonter{QFile::encodeName(dossier.path())};
    const moteur::Pravik pravik(300, 300, moteur::Fond::blanc, 1);  // about 360 kB in TIFF
    auto ecrit = ecrireExport(pravik, dossier.filePath(QStringLiteral("Affiche.tiff")));
    ASSERT_FALSE(ecrit);
    EXPECT_TRUE(ecrit.erreur().message.contains(QStringLiteral("le disque est plein"))) << ecrit.erreur().message.toStdString();
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}
