// Saving and opening a drawing of three 6000×4000 layers, 30 objects and 2
// blur boxes, and flattening it (target: under 100 ms), and the same drawing
// at 1500×1000 (where more bands must not cost more).
//
// Saving is the snapshot taken on the main thread and the package encoded
// from it on a worker: the layers' files and the preview, which is made at
// its own scale (timed apart too, beside a full flatten scaled down). The
// encoding is compared with libpng at the engine's own settings (RGBA, level
// 3, no row filter, from the same premultiplied layers) on one thread and on
// one thread per layer (target: at most 1.0× the latter); a plain
// QImageWriter is kept as context only. Opening is compared with decoding
// the same layer files into premultiplied pixels, one thread per layer, with
// libpng and with QImageReader (target: at most 1.2× the faster), and with
// libpng decoding into warm pictures, premultiplying each row as it comes
// (the floor: no conversion of whole pictures, no fresh memory). File sizes
// are reported, and the memory peaks of saving and opening as a multiple of
// the raw layer pixels (target: at most 1.5×).
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <png.h>
#include <random>
#include <thread>

#include "Banc.h"
#include "engine/socle/Parallele.h"
#include "GrandDessin.h"
#include "engine/modele/Pravik.h"
#include "engine/raster/Raster.h"

using namespace moteur;
using banc::couche;
using banc::couches;
using banc::dessin;
using banc::hauteur;
using banc::largeur;
using banc::nombreCalques;

namespace {

constexpr double octetsBruts = double(largeur) * hauteur * 4 * nombreCalques;

// The layer files of a package, in no particular order.
std::vector<QByteArray> fichiersCalques(const Enveloppe& paquet)
{
    std::vector<QByteArray> fichiers;
    for (const auto& [nom, entree] : *paquet.entrees()->at(QStringLiteral("calques")).entrees())
        fichiers.push_back(*entree.contenu());
    return fichiers;
}

double megaoctets(const std::vector<QByteArray>& fichiers)
{
    double total = 0;
    for (const auto& f : fichiers)
        total += double(f.size());
    return total / 1e6;
}

// Runs `travail(i)` for each of `n` items, each on its own thread.
void unFilParElement(int n, const std::function<void(int)>& travail)
{
    std::vector<std::thread> fils;
    for (int i = 0; i < n; ++i)
        fils.emplace_back(travail, i);
    for (auto& f : fils)
        f.join();
}

// ---- libpng, straight: the same settings as the engine's layer files --------

void ajouter(png_structp png, png_bytep octets, png_size_t taille)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(octets), qsizetype(taille));
}

void vider(png_structp) {}

// libpng reports errors by long jump: no C++ object with a destructor lives here.
bool encoderLibpng(const QImage* rgba, const QByteArray* profil, QByteArray* sortie)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sortie, ajouter, vider);
    png_set_IHDR(png, info, png_uint_32(rgba->width()), png_uint_32(rgba->height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_iCCP(png, info, "ICC Profile", PNG_COMPRESSION_TYPE_BASE,
                 reinterpret_cast<png_const_bytep>(profil->constData()), png_uint_32(profil->size()));
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < rgba->height(); ++y)
        png_write_row(png, const_cast<png_bytep>(rgba->constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

QByteArray pngLibpng(const QImage& calque)
{
    const QImage rgba = calque.convertToFormat(QImage::Format_RGBA8888);
    const QByteArray profil = calque.colorSpace().iccProfile();
    QByteArray sortie;
    encoderLibpng(&rgba, &profil, &sortie);
    return sortie;
}

struct Lecture {
    const uchar* octets;
    std::size_t reste;
};

void lire(png_structp png, png_bytep vers, png_size_t taille)
{
    auto* l = static_cast<Lecture*>(png_get_io_ptr(png));
    if (taille > l->reste)
        png_error(png, "tronqué");
    std::memcpy(vers, l->octets, taille);
    l->octets += taille;
    l->reste -= taille;
}

// Decodes into `sortie`: a new RGBA image when it is null; otherwise, in
// place, an image of the engine format and of the file's size, each row
// premultiplied as it comes.
bool decoderLibpng(Lecture* lecture, QImage* sortie)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, lecture, lire);
    png_read_info(png, info);
    const bool enPlace = !sortie->isNull();
    if (!enPlace)
        *sortie = QImage(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)),
                         QImage::Format_RGBA8888);
    for (int y = 0; y < sortie->height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(sortie->scanLine(y));
        png_read_row(png, reinterpret_cast<png_bytep>(ligne), nullptr);
        if (enPlace)
            for (int x = 0; x < sortie->width(); ++x) {
                const QRgb p = ligne[x];  // R G B A in memory
                ligne[x] = qPremultiply((p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16));
            }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

QImage decodeLibpng(const QByteArray& fichier)
{
    Lecture lecture{reinterpret_cast<const uchar*>(fichier.constData()), std::size_t(fichier.size())};
    QImage rgba;
    decoderLibpng(&lecture, &rgba);
    return rgba.convertToFormat(formatMoteur);
}

QImage decodeQImageReader(const QByteArray& fichier)
{
    QBuffer tampon;
    tampon.setData(fichier);
    tampon.open(QIODevice::ReadOnly);
    return QImageReader(&tampon, "png").read().convertToFormat(formatMoteur);
}

// ---- The cases ------------------------------------------------------------

void instantane(benchmark::State& etat)
{
    const auto d = dessin();
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] { benchmark::DoNotOptimize(d->instantane()); });
}

void encoder(benchmark::State& etat)
{
    const Instantane s = dessin()->instantane();
    banc::FroidChaud mesure(etat);
    std::int64_t pic = 0;
    for (auto _ : etat)
        mesure.mesurer([&] { pic = banc::picPendant([&] { benchmark::DoNotOptimize(Pravik::paquet(s)); }); });
    etat.counters["calques_Mo"] = megaoctets(fichiersCalques(*Pravik::paquet(s)));
    etat.counters["pic_sur_brut"] = double(pic) / octetsBruts;
}

void enregistrer(benchmark::State& etat)
{
    const auto d = dessin();
    banc::FroidChaud mesure(etat);
    std::int64_t pic = 0;
    for (auto _ : etat)
        mesure.mesurer([&] {
            pic = banc::picPendant([&] { benchmark::DoNotOptimize(Pravik::paquet(d->instantane())); });
        });
    etat.counters["pic_sur_brut"] = double(pic) / octetsBruts;
}

void libpngMemesReglages(benchmark::State& etat, bool unFilParCalque)
{
    const auto images = couches();
    std::vector<QByteArray> fichiers(images.size());
    const auto encoder = [&](int i) { fichiers[std::size_t(i)] = pngLibpng(images[std::size_t(i)]); };
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] {
            if (unFilParCalque)
                unFilParElement(nombreCalques, encoder);
            else
                for (int i = 0; i < nombreCalques; ++i)
                    encoder(i);
        });
    etat.counters["calques_Mo"] = megaoctets(fichiers);
}

void qimageWriterDefaut(benchmark::State& etat)
{
    const auto images = couches();
    std::vector<QByteArray> fichiers(images.size());
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] {
            for (std::size_t i = 0; i < images.size(); ++i) {
                QBuffer tampon(&fichiers[i]);
                tampon.open(QIODevice::WriteOnly);
                QImageWriter(&tampon, "png").write(images[i]);
            }
        });
    etat.counters["calques_Mo"] = megaoctets(fichiers);
}

void ouvrir(benchmark::State& etat)
{
    const auto paquet = Pravik::paquet(dessin()->instantane());
    banc::FroidChaud mesure(etat);
    std::int64_t pic = 0;
    for (auto _ : etat)
        mesure.mesurer([&] { pic = banc::picPendant([&] { benchmark::DoNotOptimize(Pravik::lire(*paquet)); }); });
    etat.counters["pic_sur_brut"] = double(pic) / octetsBruts;
}

void decoderEnParallele(benchmark::State& etat, QImage (*decoder)(const QByteArray&))
{
    const auto fichiers = fichiersCalques(*Pravik::paquet(dessin()->instantane()));
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] {
            std::vector<QImage> images(fichiers.size());
            unFilParElement(int(fichiers.size()),
                            [&](int i) { images[std::size_t(i)] = decoder(fichiers[std::size_t(i)]); });
            benchmark::DoNotOptimize(images.data());
        });
}

// libpng decoding each file straight into a warm picture of the engine
// format, premultiplying rows as they come: the floor of the work of opening,
// without a whole-picture conversion or the first touch of fresh memory.
void decoderEnPlace(benchmark::State& etat)
{
    const auto fichiers = fichiersCalques(*Pravik::paquet(dessin()->instantane()));
    std::vector<QImage> images;
    for (std::size_t i = 0; i < fichiers.size(); ++i) {
        images.push_back(contexteBitmap(largeur, hauteur));
        images.back().fill(0);  // its pages touched once, outside the timing
    }
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] {
            unFilParElement(int(fichiers.size()), [&](int i) {
                const QByteArray& f = fichiers[std::size_t(i)];
                Lecture lecture{reinterpret_cast<const uchar*>(f.constData()), std::size_t(f.size())};
                decoderLibpng(&lecture, &images[std::size_t(i)]);
            });
        });
}

// The package's preview (512 × 341), made at its own scale; as context, the
// drawing flattened at full size and then scaled down smoothly, as a
// preview could otherwise be made.
void apercu(benchmark::State& etat, bool aplatirPuisReduire)
{
    const Instantane s = dessin()->instantane();
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] {
            if (aplatirPuisReduire)
                benchmark::DoNotOptimize(s.dessin->aplatir().scaled(512, 341, Qt::IgnoreAspectRatio,
                                                                   Qt::SmoothTransformation));
            else
                benchmark::DoNotOptimize(s.apercu());
        });
}

void aplatir(benchmark::State& etat, QSize taille)
{
    const auto d = dessin(taille.width(), taille.height());
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] { benchmark::DoNotOptimize(d->aplatir()); });
}

}  // namespace

int main(int argc, char** argv)
{
    moteur::fixerTrancheCourte(true);  // as the programs run, before any thread starts
    // Text objects need the application's fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto manuel = [](benchmark::internal::Benchmark* b) { b->UseManualTime(); };
    const auto avec = [](auto cas, auto parametre) {
        return [cas, parametre](benchmark::State& etat) { cas(etat, parametre); };
    };
    banc::deuxFois("Instantane_3x6000x4000", instantane, manuel);
    banc::deuxFois("Encoder_3x6000x4000", encoder, manuel);
    banc::deuxFois("Enregistrer_3x6000x4000", enregistrer, manuel);
    banc::deuxFois("ReferenceLibpng_memesReglages_unFil_3x6000x4000", avec(libpngMemesReglages, false), manuel);
    banc::deuxFois("ReferenceLibpng_memesReglages_unFilParCalque_3x6000x4000", avec(libpngMemesReglages, true),
                   manuel);
    banc::deuxFois("Contexte_QImageWriterDefaut_3x6000x4000", qimageWriterDefaut, manuel);
    banc::deuxFois("Apercu_3x6000x4000", avec(apercu, false), manuel);
    banc::deuxFois("Contexte_AplatirPuisReduire_3x6000x4000", avec(apercu, true), manuel);
    banc::deuxFois("Ouvrir_3x6000x4000", ouvrir, manuel);
    banc::deuxFois("ReferenceLibpng_decodage_unFilParCalque_3x6000x4000", avec(decoderEnParallele, decodeLibpng),
                   manuel);
    banc::deuxFois("ReferenceQImageReader_decodage_unFilParCalque_3x6000x4000",
                   avec(decoderEnParallele, decodeQImageReader), manuel);
    banc::deuxFois("ReferenceLibpng_decodageEnPlace_tamponsChauds_unFilParCalque_3x6000x4000", decoderEnPlace,
                   manuel);
    banc::deuxFois("Aplatir_6000x4000_3calques_30objets_2flous", avec(aplatir, QSize(largeur, hauteur)), manuel);
    banc::deuxFois("Aplatir_1500x1000_3calques_30objets_2flous", avec(aplatir, QSize(1500, 1000)), manuel);
    return banc::executer(argc, argv);
}
