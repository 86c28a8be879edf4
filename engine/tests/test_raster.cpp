#include <gtest/gtest.h>

#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"
#include "engine/raster/ReserveGrandsRasters.h"
#include "engine/raster/ReserveTampons.h"
#include "engine/tests/Processus.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

using namespace moteur;

TEST(Raster, BitmapSidesBelowOneBecomeOneAndStartTransparent)
{
    struct Cas { std::int64_t l, h; int attenduL, attenduH; };
    for (const Cas& c : {Cas{0, 0, 1, 1}, Cas{-5, 10, 1, 10}, Cas{7, 3, 7, 3}}) {
        const QImage image = contexteBitmap(c.l, c.h);
        EXPECT_EQ(image.width(), c.attenduL);
        EXPECT_EQ(image.height(), c.attenduH);
        EXPECT_EQ(image.format(), formatMoteur);
        EXPECT_EQ(image.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
        EXPECT_EQ(lirePixel(image, 0, 0), Pixel{});
    }
}

TEST(Raster, RedAtOriginLandsInLastMemoryRow)
{
    QImage image = contexteBitmap(4, 3);
    {
        Peintre p(image);
        p.remplirRect(Rectangle(0, 0, 1, 1), QColor::fromRgbF(1, 0, 0, 1));
    }
    const auto* derniere = reinterpret_cast<const QRgb*>(image.constScanLine(2));
    EXPECT_EQ(qRed(derniere[0]), 255);
    EXPECT_EQ(qAlpha(derniere[0]), 255);
    EXPECT_EQ(lirePixel(image, 0, 0), (Pixel{255, 0, 0, 255}));
    const auto* premiere = reinterpret_cast<const QRgb*>(image.constScanLine(0));
    EXPECT_EQ(qAlpha(premiere[0]), 0);
}

// Between a tile's size and a mapping of its own, the sizes of objects'
// bitmaps: blank ones read zero even where dirty memory was freed, and their
// pages are faulted in once, writable, when made, not again by the first
// blend that reads them and writes them.
TEST(Raster, MidSizedBlankRastersAreZeroAndArePaintedWithoutFaulting)
{
    constexpr int cote = 700;  // 1.9 MB
    contexteBitmap(cote, cote).fill(Qt::red);
    QImage image = contexteBitmap(cote, cote);
    for (int y = 0; y < cote; y += 97)
        EXPECT_EQ(lirePixel(image, cote / 2, y), Pixel{});

    const auto peindre = [](QImage& cible) {
        Peintre p(cible);
        p.remplirRect(Rectangle(0, 0, cible.width(), cible.height()), QColor::fromRgbF(0.2, 0.4, 0.9, 0.5));
    };
    QImage essai = contexteBitmap(cote / 4, cote);  // what painting first costs Qt, apart
    peindre(essai);
    const long avant = fautesDePages();
    peindre(image);
    const long pages = long(image.sizeInBytes()) / 4096;
    EXPECT_LT(fautesDePages() - avant, pages / 10) << pages << " pages";
    EXPECT_EQ(lirePixel(image, cote - 1, cote - 1).a, 128);
}

TEST(Raster, UnpremultipliesByAlpha)
{
    const Teinte t = couleurDe({64, 32, 0, 128});
    EXPECT_DOUBLE_EQ(t.r, 0.5);
    EXPECT_DOUBLE_EQ(t.v, 0.25);
    EXPECT_DOUBLE_EQ(t.b, 0.0);
    EXPECT_NEAR(t.a, 0.502, 0.001);
    EXPECT_EQ(couleurDe({9, 9, 9, 0}), (Teinte{0, 0, 0, 0}));
}

TEST(Raster, ForeignImagesAreConvertedToEngineFormatAndSpace)
{
    QImage srgb(2, 1, QImage::Format_RGB888);
    srgb.fill(QColor(255, 0, 0));
    srgb.setColorSpace(QColorSpace::SRgb);
    const QImage p3 = imageMoteur(srgb);
    EXPECT_EQ(p3.format(), formatMoteur);
    EXPECT_EQ(p3.colorSpace(), espaceTravail());
    // sRGB red sits inside the P3 gamut: less saturated red, a little green.
    const Pixel px = lirePixel(p3, 0, 0);
    EXPECT_LT(px.r, 255);
    EXPECT_GT(px.v, 0);
    EXPECT_EQ(px.a, 255);
}

namespace {

bool toutAZero(const void* tampon)
{
    const auto* octets = static_cast<const unsigned char*>(tampon);
    return std::all_of(octets, octets + ReserveTampons::taille, [](unsigned char o) { return o == 0; });
}

}  // namespace

TEST(ReserveTampons, ReusesWarmBuffersAndHandsTheRestBackZeroed)
{
    ReserveTampons reserve(2);
    void* premier = reserve.prendre(true);
    EXPECT_TRUE(toutAZero(premier));
    std::memset(premier, 0xAB, ReserveTampons::taille);
    reserve.rendre(premier);
    // The last buffer given back comes out first, cleared when asked.
    void* encore = reserve.prendre(true);
    EXPECT_EQ(encore, premier);
    EXPECT_TRUE(toutAZero(encore));

    // Past two warm buffers, one given back loses its pages (on the
    // reserve's own thread): it comes back zeroed even when no clearing is
    // asked for.
    void* autres[] = {encore, reserve.prendre(false), reserve.prendre(false)};
    for (void* t : autres)
        std::memset(t, 0xCD, ReserveTampons::taille);
    const std::size_t froids = reserve.froids();
    for (void* t : autres)
        reserve.rendre(t);
    reserve.attendreLiberation();
    EXPECT_EQ(reserve.froids(), froids + 1);
    EXPECT_EQ(reserve.chauds(), 2u);
    reserve.prendre(false);
    reserve.prendre(false);
    void* froid = reserve.prendre(false);
    EXPECT_EQ(froid, autres[2]);
    EXPECT_TRUE(toutAZero(froid));
}

TEST(ReserveTampons, NoBufferServesTwoHoldersAtOnce)
{
    // Threads taking and giving back at once, past the warm bound: each
    // holder's bytes stay its own until it gives the buffer back.
    ReserveTampons reserve(4);
    std::vector<int> abimes(8, 0);
    std::vector<std::thread> fils;
    for (int f = 0; f < 8; ++f)
        fils.emplace_back([&, f] {
            for (int tour = 0; tour < 100; ++tour) {
                void* tampons[3];
                for (int k = 0; k < 3; ++k) {
                    tampons[k] = reserve.prendre(k == 0);
                    std::memset(tampons[k], f * 3 + k + 1, ReserveTampons::taille);
                }
                for (int k = 0; k < 3; ++k) {
                    const auto* octets = static_cast<const unsigned char*>(tampons[k]);
                    abimes[std::size_t(f)] += octets[0] != f * 3 + k + 1 || octets[ReserveTampons::taille - 1] != f * 3 + k + 1;
                    reserve.rendre(tampons[k]);
                }
            }
        });
    for (auto& f : fils)
        f.join();
    EXPECT_EQ(std::count(abimes.begin(), abimes.end(), 0), 8);
    // How many were held at once depends on the scheduling (threads run one
    // after another hold three): the bound holds whatever it was, once the
    // reserve's thread has released the excess.
    reserve.attendreLiberation();
    EXPECT_LE(reserve.chauds(), 4u);
    std::vector<void*> tenus(6);
    for (void*& t : tenus)
        t = reserve.prendre(false);
    for (void* t : tenus)
        reserve.rendre(t);
    reserve.attendreLiberation();
    EXPECT_EQ(reserve.chauds(), 4u);

    // An image whose pixels are still shared keeps its buffer out of the reserve.
    QImage tuile = contexteBitmap(256, 256);
    tuile.fill(Qt::red);
    const QImage gardee = tuile;
    tuile = QImage();
    const QImage nouvelle = contexteBitmap(256, 256);
    EXPECT_NE(nouvelle.constBits(), gardee.constBits());
    EXPECT_EQ(gardee.pixelColor(5, 5), QColor(Qt::red));
}

TEST(ReserveTampons, TilesComeFromTheReserveAndPrivateCopiesKeepTheirSource)
{
    const uchar* ancien;
    {
        QImage tuile = contexteBitmap(256, 256);
        ancien = tuile.constBits();
        tuile.fill(Qt::red);
    }
    const QImage nouvelle = contexteBitmap(256, 256);
    EXPECT_EQ(nouvelle.constBits(), ancien);  // the buffer just released
    EXPECT_EQ(lirePixel(nouvelle, 7, 9), Pixel{});

    QImage source = contexteBitmap(256, 256);
    ecrirePixel(source, 3, 4, {10, 20, 30, 255});
    const QImage partagee = source;
    QImage copie = copieDetachee(partagee);
    ecrirePixel(copie, 3, 4, {0, 0, 0, 0});
    EXPECT_NE(copie.constBits(), source.constBits());
    EXPECT_EQ(copie.colorSpace(), source.colorSpace());
    EXPECT_EQ(lirePixel(source, 3, 4), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(copieDetachee(source), source);
}

TEST(ReserveGrandsRasters, ReusesAMappingOfAboutItsSizeClearedWhenAskedAndKeepsItsBound)
{
    constexpr std::size_t mo = std::size_t(1) << 20;
    ReserveGrandsRasters reserve(10 * mo);
    const auto remplie = [&](std::size_t taille, bool vierge) {
        const ReserveGrandsRasters::Projection p = reserve.prendre(taille, vierge);
        EXPECT_GE(p.taille, taille);
        const auto* octets = static_cast<const unsigned char*>(p.octets);
        if (vierge)
            EXPECT_TRUE(std::all_of(octets, octets + taille, [](unsigned char o) { return o == 0; })) << taille;
        std::memset(p.octets, 0xAB, p.taille);
        return p;
    };
    const ReserveGrandsRasters::Projection premiere = remplie(3 * mo, true);
    reserve.rendre(premiere);
    EXPECT_EQ(reserve.octetsGardes(), premiere.taille);

    // Slightly smaller: the same memory, cleared. Much smaller or larger: a mapping of its own.
    struct Cas {
        std::size_t taille;
        bool reprise;
    };
    for (const auto& [taille, reprise] : {Cas{3 * mo - 1000, true}, Cas{3 * mo, true}, Cas{2 * mo, false},
                                          Cas{3 * mo + 1, false}}) {
        const ReserveGrandsRasters::Projection p = remplie(taille, true);
        EXPECT_EQ(p.octets == premiere.octets, reprise) << taille;
        reserve.rendre(p);
    }

    // Past the bound, the oldest go back to the system; one above it is never kept.
    for (int i = 0; i < 4; ++i)
        reserve.rendre(reserve.prendre(3 * mo, false));  // each takes the one just given back
    reserve.rendre(remplie(11 * mo, false));
    EXPECT_LE(reserve.octetsGardes(), 10 * mo);
    std::vector<ReserveGrandsRasters::Projection> prises;
    for (int i = 0; i < 5; ++i)
        prises.push_back(remplie(3 * mo, false));
    for (const auto& p : prises)
        reserve.rendre(p);
    EXPECT_EQ(reserve.octetsGardes(), 9 * mo);  // the last three given back

    // Photo-sized rasters go through the process's reserve: a new mask takes
    // the memory of the last one given back, transparent again.
    ReserveGrandsRasters& commune = ReserveGrandsRasters::commune();
    const std::size_t gardes = commune.octetsGardes();
    const uchar* ancien;
    {
        QImage masque = rasterVierge(3000, 2000, QImage::Format_Grayscale8);
        ancien = masque.constBits();
        masque.fill(200);
    }
    EXPECT_GT(commune.octetsGardes(), gardes);
    const QImage masque = rasterVierge(3000, 2000, QImage::Format_Grayscale8);
    EXPECT_EQ(commune.octetsGardes(), gardes);
    EXPECT_EQ(masque.constBits(), ancien);
    EXPECT_EQ(masque.constScanLine(567)[1234], 0);
    EXPECT_EQ(masque.constScanLine(1999)[2999], 0);
}
