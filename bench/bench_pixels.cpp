// Pixel operations on photo-sized pictures.
// - Magic wand and paint bucket on a 6000×4000 photo-like picture at tolerance
//   32, seeded in a soft sky that covers most of the picture. Each call of the
//   wand is followed by OpenCV's floodFill filling only a fresh mask (as BGR: it
//   takes no fourth channel) with the same tolerance and 4-connectivity; each
//   of the bucket by a floodFill that paints a copy of the picture (the same
//   output: a picture-sized image with the region painted; target: at most
//   1.0×). Seeded in a patch of strong noise the region is 3 pixels: those
//   cases measure only the allocation of the picture-sized results.
// - Healing on a 4000×3000 picture: a 40-pixel dab and a 1500-pixel stroke 30
//   pixels wide, mask rasterisation included.
// - Subject lifting on the portrait of its tests (a head and shoulders before a
//   bookshelf) at 1 and 12 Mpx, also on one core; the counter "iou" says how
//   well the subject was found (targets on 8 cores: under 500 ms at 1 Mpx and
//   1000 ms at 12 Mpx, cold and warm; the IoU at 12 Mpx within 0.01 of the
//   IoU at 1 Mpx).
// - Subject lifting of the twelve hard pictures of its tests (textured
//   subjects on grounds of their colours, subjects cut by the frame, thin
//   parts, several subjects, low contrast), and of the twelve it was never
//   tuned on (people cut at the shoulders and the waist, objects on the
//   floor, subjects in the background's colours), each drawn afresh at 1 and
//   12 Mpx, on every core, quiet and beside busy loops: the mean and worst IoU
//   beside the wall and CPU time of a lifting, and each picture's (targets:
//   mean >= 0.95, none under 0.8, the mean at 1 and 12 Mpx within 0.03; under
//   1000 ms warm at 12 Mpx on 8 cores).
//   `--boucles=N` (8 by default) busy loops run beside the second round, as
//   processes niced by `--boucles_nice=K` (0 by default); `--tirage=T` (0 by
//   default) lifts another draw of the pictures (their spots, grain, stems…
//   drawn afresh), to check that the figures hold beyond one draw.
#include <QPainterPathStroker>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <random>
#include <signal.h>
#include <string>
#include <tuple>
#include <unistd.h>

#include "Banc.h"
#include "JeuDetourage.h"
#include "JeuDetourageInedit.h"
#include "ScenesDetourage.h"
#include "engine/correction/Correcteur.h"
#include "engine/detourage/Detourage.h"
#include "engine/raster/Raster.h"
#include "engine/remplissage/Remplissage.h"
#include "engine/socle/Parallele.h"

using namespace moteur;

namespace {

constexpr int tolerance = 32;

std::uint8_t octet(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// A soft sky gradient with grain over the left five sixths, strong noise on
// the right sixth: the sky is one region at tolerance 32, the noise is not.
const QImage& photo()
{
    static const QImage image = [] {
        constexpr int l = 6000, h = 4000;
        QImage resultat = contexteBitmap(l, h);
        std::mt19937 alea(3);
        std::uniform_int_distribution<int> grain(-5, 5), bruit(-90, 90);
        for (int r = 0; r < h; ++r) {
            auto* ligne = reinterpret_cast<QRgb*>(resultat.scanLine(r));
            for (int x = 0; x < l; ++x) {
                if (x < l * 5 / 6) {
                    const double t = double(r) / h;
                    ligne[x] = qRgba(octet(110 + 30 * t + grain(alea)), octet(150 + 25 * t + grain(alea)),
                                     octet(215 + 10 * t + grain(alea)), 255);
                } else {
                    ligne[x] = qRgba(octet(120 + bruit(alea)), octet(110 + bruit(alea)), octet(90 + bruit(alea)), 255);
                }
            }
        }
        return resultat;
    }();
    return image;
}

const QPointF graineCiel(3000, 2000), graineBruit(5800, 2000);

// The photo as OpenCV's floodFill takes it, and the seed in its memory rows.
cv::Mat photoBGR()
{
    const QImage& image = photo();
    const cv::Mat bgra(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                       std::size_t(image.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

cv::Point pointOpenCV(QPointF graine) { return {int(graine.x()), photo().height() - 1 - int(graine.y())}; }

const cv::Scalar ecart(tolerance, tolerance, tolerance);

// The milliseconds of a fill's calls and of OpenCV's same fill right after
// each, in the order of the process's calls: the library may run a case
// several times, the first pair of the first run is the cold one.
struct Paires {
    std::vector<double> nous, opencv;

    std::vector<double> ratios() const
    {
        std::vector<double> r;
        for (std::size_t i = 0; i < nous.size(); ++i)
            r.push_back(nous[i] / opencv[i]);
        return r;
    }
};
std::map<std::pair<std::string, int>, Paires> paires;  // by case and core count

// Times the engine's fill `remplir` as the case's iterations, each followed
// by OpenCV's same fill `reference`. On a shared machine a core's speed can
// change by half for seconds at a time: the two of a pair run in the same
// spell, and the ratio is the median of the pairs' (the first pair's when
// cold). Counters "opencv_froid_ms", "opencv_chaud_ms", "ratio_froid" and
// "ratio_chaud" beside FroidChaud's for the engine's fill.
template <class Remplir, class Reference>
void contreOpenCV(benchmark::State& etat, const char* cas, Remplir&& remplir, Reference&& reference)
{
    Paires& p = paires[{cas, banc::coeursDuCas(etat)}];
    {
        banc::FroidChaud mesure(etat);
        for (auto _ : etat) {
            p.nous.push_back(mesure.mesurer(remplir).secondes * 1e3);
            p.opencv.push_back(banc::FroidChaud::chronometrer(reference).secondes * 1e3);
        }
    }
    const banc::Temps opencv = banc::tempsDesAppels(p.opencv), ratio = banc::tempsDesAppels(p.ratios());
    for (const auto& [cle, mesure] :
         {std::pair{"opencv_froid_ms", opencv.froid}, std::pair{"opencv_chaud_ms", opencv.chaud},
          std::pair{"ratio_froid", ratio.froid}, std::pair{"ratio_chaud", ratio.chaud}})
        if (mesure)
            etat.counters[cle] = *mesure;
}

// The engine's wand and bucket in `image` from `graine`.
auto baguette(const QImage& image, QPointF graine)
{
    return [&image, graine] { benchmark::DoNotOptimize(Remplissage::masque(image, graine, tolerance)); };
}

auto seau(const QImage& image, QPointF graine)
{
    return [&image, graine] {
        benchmark::DoNotOptimize(Remplissage::remplir(image, graine, {0.9, 0.2, 0.1, 1}, tolerance));
    };
}

// The wand, against OpenCV's floodFill filling only a fresh mask.
void baguetteCiel(benchmark::State& etat)
{
    const cv::Mat bgr = photoBGR();
    const int options = 4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8);
    contreOpenCV(etat, "Magic wand", baguette(photo(), graineCiel), [&] {
        cv::Mat masque = cv::Mat::zeros(bgr.rows + 2, bgr.cols + 2, CV_8UC1);
        benchmark::DoNotOptimize(
            cv::floodFill(bgr, masque, pointOpenCV(graineCiel), cv::Scalar(), nullptr, ecart, ecart, options));
    });
}

// The bucket, against OpenCV's floodFill painting a copy of the picture.
void seauCiel(benchmark::State& etat)
{
    const cv::Mat bgr = photoBGR();
    contreOpenCV(etat, "Paint bucket", seau(photo(), graineCiel), [&] {
        cv::Mat copie = bgr.clone();
        benchmark::DoNotOptimize(cv::floodFill(copie, pointOpenCV(graineCiel), cv::Scalar(26, 51, 230), nullptr,
                                               ecart, ecart, 4 | cv::FLOODFILL_FIXED_RANGE));
    });
}

// The figures the fills' targets speak of, per core count.
void resumeRemplissages()
{
    for (const auto& [cle, p] : paires) {
        const banc::Temps nous = banc::tempsDesAppels(p.nous), opencv = banc::tempsDesAppels(p.opencv),
                          ratio = banc::tempsDesAppels(p.ratios());
        std::printf("%s in the 24 Mpx sky on %d cores: cold %s, warm %s; OpenCV's floodFill right after each cold %s, "
                    "warm %s; ratio cold %s, warm %s (target <= 1.0)\n",
                    cle.first.c_str(), cle.second, banc::ecrire(nous.froid, 1, "ms").c_str(),
                    banc::ecrire(nous.chaud, 1, "ms").c_str(), banc::ecrire(opencv.froid, 1, "ms").c_str(),
                    banc::ecrire(opencv.chaud, 1, "ms").c_str(), banc::ecrire(ratio.froid, 2).c_str(),
                    banc::ecrire(ratio.chaud, 2).c_str());
    }
}

// A mottled picture of 4000×3000: a warm subject (an ellipse with a bar) on a
// cool background, both grainy.
bool dansLeSujet(int x, int r)
{
    const double dx = (x - 1900) / 1100.0, dy = (r - 1500) / 800.0;
    return dx * dx + dy * dy <= 1 || (x >= 2400 && x < 3000 && r >= 800 && r < 2300);
}

QImage sujetSurFond()
{
    constexpr int l = 4000, h = 3000;
    QImage image = contexteBitmap(l, h);
    std::mt19937 alea(5);
    std::uniform_int_distribution<int> grain(-30, 30);
    for (int r = 0; r < h; ++r) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(r));
        for (int x = 0; x < l; ++x) {
            const bool sujet = dansLeSujet(x, r);
            const int base[3] = {sujet ? 210 : 60, sujet ? 90 : 140, sujet ? 60 : 90};
            ligne[x] = qRgba(octet(base[0] + grain(alea)), octet(base[1] + grain(alea)), octet(base[2] + grain(alea)), 255);
        }
    }
    return image;
}

// A gently textured picture to heal.
const QImage& aSoigner()
{
    static const QImage image = [] {
        QImage resultat = contexteBitmap(4000, 3000);
        std::mt19937 alea(9);
        std::uniform_int_distribution<int> grain(-8, 8);
        for (int r = 0; r < 3000; ++r) {
            auto* ligne = reinterpret_cast<QRgb*>(resultat.scanLine(r));
            for (int x = 0; x < 4000; ++x)
                ligne[x] = qRgba(octet(120 + x / 80 + grain(alea)), octet(100 + r / 60 + grain(alea)), 90, 255);
        }
        return resultat;
    }();
    return image;
}

void guerir(benchmark::State& etat, const QPainterPath& trait, double largeur)
{
    const QImage& image = aSoigner();
    QPainterPathStroker contour;
    contour.setWidth(largeur);
    contour.setCapStyle(Qt::RoundCap);
    contour.setJoinStyle(Qt::RoundJoin);
    contour.setMiterLimit(1);
    const QPainterPath forme = contour.createStroke(trait);
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] {
            const auto masque = Masque::forme(forme, QSizeF(image.width(), image.height()));
            benchmark::DoNotOptimize(Correcteur::corriger(image, *masque));
        });
}

void correcteurTouche(benchmark::State& etat)
{
    QPainterPath touche;
    touche.moveTo(2000, 1500);
    touche.lineTo(2000.5, 1500);
    guerir(etat, touche, 40);
}

// A wavy stroke about 1500 pixels long.
void correcteurTrait(benchmark::State& etat)
{
    QPainterPath trait;
    trait.moveTo(1300, 1500);
    for (int x = 1300; x <= 2700; x += 10)
        trait.lineTo(x, 1500 + 120 * std::sin((x - 1300) / 160.0));
    etat.counters["longueur"] = trait.length();
    guerir(etat, trait, 30);
}


// The portrait of the subject-lifting tests: a head and shoulders touching
// the bottom edge before a cluttered bookshelf.
const scenes::Scene& portrait(int largeur, int hauteur)
{
    static std::map<std::pair<int, int>, scenes::Scene> faits;
    auto [place, nouveau] = faits.try_emplace({largeur, hauteur});
    if (nouveau)
        place->second = scenes::portrait(largeur, hauteur);
    return place->second;
}

// What each subject-lifting case measured, by megapixels and core count, for
// the summary printed at the end.
struct Detourage {
    banc::Mesure froid, chaud, cpuChaud;
    double iou = 0, preparation = -1;
};
std::map<std::pair<int, int>, Detourage> detourages;

// Lifting the portrait's subject; the counter "iou" says how well it was found.
// `prepare`: as in the programs, the segmentation is readied first, once the
// program is idle (counter "preparation_ms", apart from the first call).
void detourerPortrait(benchmark::State& etat, int megapixels, int largeur, int hauteur, bool prepare)
{
    const auto& scene = portrait(largeur, hauteur);
    std::optional<Masque> masque;
    double preparation = -1;
    if (prepare) {
        const auto debut = std::chrono::steady_clock::now();
        preparerDetourage();
        QThreadPool::globalInstance()->waitForDone();
        preparation = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
        etat.counters["preparation_ms"] = preparation;
    }
    banc::froidChaud(etat, [&] { benchmark::DoNotOptimize(masque = detourer(scene.image, segmenteurSysteme())); });
    const double iou = masque ? scenes::iou(masque->image, scene.verite) : 0;
    etat.counters["iou"] = iou;
    // The key's megapixels are negative for the prepared cases.
    const auto compteur = [&](const char* cle) { return banc::compteur(etat.counters, cle); };
    detourages[{prepare ? -megapixels : megapixels, banc::coeursDuCas(etat)}] = {
        compteur("froid_ms"), compteur("chaud_ms"), compteur("cpu_chaud_ms"), iou, preparation};
}

// The figures the subject-lifting targets speak of, per core count.
void resumeDetourage()
{
    for (const auto& [cle, d] : detourages) {
        const auto [megapixels, coeurs] = cle;
        std::printf("Subject lifting of the %d Mpx portrait on %d cores%s: cold %s, warm %s (CPU %s)%s; IoU %.3f\n",
                    std::abs(megapixels), coeurs,
                    d.preparation < 0 ? ""
                                      : qPrintable(QStringLiteral(" after the program readied it (%1 ms before)")
                                                       .arg(d.preparation, 0, 'f', 0)),
                    banc::ecrire(d.froid, 0, "ms").c_str(), banc::ecrire(d.chaud, 0, "ms").c_str(),
                    banc::ecrire(d.cpuChaud, 0).c_str(),
                    coeurs != 8             ? ""
                    : std::abs(megapixels) == 1 ? " (target < 500)"
                                                : " (target < 1000)",
                    d.iou);
    }
    const auto petit = detourages.find({1, 1}), grand = detourages.find({12, 1});
    if (petit != detourages.end() && grand != detourages.end())
        std::printf("Subject lifting, IoU at 12 Mpx minus IoU at 1 Mpx: %+.3f (target within 0.03)\n",
                    grand->second.iou - petit->second.iou);
}

// A set of pictures with their true subjects.
struct JeuDeScenes {
    const char* nom;
    const scenes::ScenePiege* scenes;
    std::size_t nombre;
};
const JeuDeScenes jeuxDeScenes[] = {
    {"hard pictures the lifting was tuned on", scenes::jeuDifficile, std::size(scenes::jeuDifficile)},
    {"pictures it was never tuned on", scenes::jeuInedit, std::size(scenes::jeuInedit)},
};

// What the lifting of a set measured, by set, megapixels and busy loops (0:
// none of its own): per picture, its IoU and the wall and CPU time of its lifting.
struct JeuMesure {
    banc::Temps temps, cpu;
    banc::Mesure moyenne, pire;
    std::vector<double> ious, murs, cpus;
};
std::map<std::tuple<std::string, int, int>, JeuMesure> jeux;
quint32 tirageJeu = 0;

// One iteration per picture of `jeu`, each drawn afresh (untimed) at
// `largeur` × `hauteur`; the cold figure is the first picture's lifting, the
// warm one the median of the others'.
void detourerJeu(benchmark::State& etat, const JeuDeScenes& jeu, int megapixels, int largeur, int hauteur,
                 banc::Occupation occupation)
{
    const banc::BouclesOccupees boucles(occupation.boucles, occupation.nice);
    JeuMesure& mesure = jeux[{jeu.nom, megapixels, occupation.boucles}];
    mesure = {};
    {
        banc::FroidChaud chrono(etat);
        for (auto _ : etat) {
            const auto& piege = jeu.scenes[mesure.ious.size() % jeu.nombre];
            const scenes::Scene scene = piege.scene(largeur, hauteur, tirageJeu);
            std::optional<Masque> masque;
            const auto appel = chrono.mesurer([&] { masque = detourer(scene.image, segmenteurSysteme()); });
            mesure.ious.push_back(masque ? scenes::iou(masque->image, scene.verite) : 0);
            mesure.murs.push_back(appel.secondes * 1e3);
            mesure.cpus.push_back(appel.compteurs.cpu * 1e3);
        }
    }
    mesure.temps = {banc::compteur(etat.counters, "froid_ms"), banc::compteur(etat.counters, "chaud_ms")};
    mesure.cpu = {banc::compteur(etat.counters, "cpu_froid_ms"), banc::compteur(etat.counters, "cpu_chaud_ms")};
    if (mesure.ious.size() < jeu.nombre)
        return;  // not every picture was lifted: no figure for the set
    double somme = 0;
    for (const double iou : mesure.ious)
        somme += iou;
    mesure.moyenne = somme / double(mesure.ious.size());
    mesure.pire = *std::min_element(mesure.ious.begin(), mesure.ious.end());
    etat.counters["iou_moyen"] = *mesure.moyenne;
    etat.counters["iou_pire"] = *mesure.pire;
}

void resumeJeux()
{
    for (const auto& [cle, m] : jeux) {
        const auto& [nom, megapixels, boucles] = cle;
        const std::string condition = banc::condition({boucles, 0});
        std::printf("Subject lifting of the %zu %s (draw %u) at %d Mpx on %d cores, %s: cold %s (CPU %s), warm %s "
                    "(CPU %s)%s; IoU mean %s (target >= 0.95), worst %s (target >= 0.80)\n",
                    m.ious.size(), nom.c_str(), tirageJeu, megapixels, moteur::coeursDisponibles(), condition.c_str(),
                    banc::ecrire(m.temps.froid, 0, "ms").c_str(), banc::ecrire(m.cpu.froid, 0, "ms").c_str(),
                    banc::ecrire(m.temps.chaud, 0, "ms").c_str(), banc::ecrire(m.cpu.chaud, 0, "ms").c_str(),
                    megapixels == 12 ? " (target < 1000 ms warm on 8 cores)" : "", banc::ecrire(m.moyenne, 3).c_str(),
                    banc::ecrire(m.pire, 3).c_str());
        const JeuDeScenes& jeu = *std::find_if(std::begin(jeuxDeScenes), std::end(jeuxDeScenes),
                                               [&](const JeuDeScenes& j) { return nom == j.nom; });
        for (std::size_t i = 0; i < m.ious.size() && i < jeu.nombre; ++i)
            std::printf("  %-60s IoU %.3f, %5.0f ms (CPU %5.0f ms)\n", jeu.scenes[i].nom, m.ious[i], m.murs[i],
                        m.cpus[i]);
    }
    for (const auto& [cle, petit] : jeux) {
        const auto& [nom, megapixels, boucles] = cle;
        const auto grand = jeux.find({nom, 12, boucles});
        if (megapixels != 1 || grand == jeux.end())
            continue;
        const banc::Mesure ecart = petit.moyenne && grand->second.moyenne
                                       ? banc::Mesure(*grand->second.moyenne - *petit.moyenne)
                                       : banc::Mesure();
        std::printf("Subject lifting of the %s, mean IoU at 12 Mpx minus at 1 Mpx%s: %s (target within 0.03)\n",
                    nom.c_str(), boucles ? " beside busy loops" : "", banc::ecrire(ecart, 3).c_str());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    moteur::fixerTrancheCourte(true);  // as the programs run, before any thread starts
    const auto manuel = [](benchmark::internal::Benchmark* b) { b->UseManualTime(); };
    // Up to a second a call: a fixed few calls keep a warm figure beside the
    // first, where the library would stop at one.
    const auto quatreFois = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(4); };
    banc::deuxFois("Baguette_ciel_24Mpx", baguetteCiel, manuel);
    banc::deuxFois("Seau_ciel_24Mpx", seauCiel, manuel);
    // Seeded in the noise, the region is 3 pixels: what is left is allocating
    // the picture-sized results.
    banc::deuxFois("Baguette_bruit3pixels_allocationSeule_24Mpx",
                   [](benchmark::State& e) { banc::froidChaud(e, baguette(photo(), graineBruit)); }, manuel);
    banc::deuxFois("Seau_bruit3pixels_allocationSeule_24Mpx",
                   [](benchmark::State& e) { banc::froidChaud(e, seau(photo(), graineBruit)); }, manuel);
    banc::deuxFois("Correcteur_touche40_12Mpx", correcteurTouche, manuel);
    banc::deuxFois("Correcteur_trait1500_12Mpx", correcteurTrait, quatreFois);
    for (const auto& [nom, megapixels, largeur, hauteur] : {std::tuple{"Detourer_portrait_1Mpx", 1, 1224, 816},
                                                             std::tuple{"Detourer_portrait_12Mpx", 12, 4242, 2828}}) {
        const auto cas = [megapixels, largeur, hauteur](benchmark::State& etat) {
            detourerPortrait(etat, megapixels, largeur, hauteur, false);
        };
        banc::deuxFois(nom, cas, quatreFois);
        banc::surCoeurs(nom, 1, cas, quatreFois);  // and with no parallelism at all
    }
    // What a user meets: run it alone (`--benchmark_filter`) for its cold call.
    banc::deuxFois(
        "Detourer_portrait_1Mpx_prepare",
        [](benchmark::State& etat) { detourerPortrait(etat, 1, 1224, 816, true); }, quatreFois);
    const banc::Occupation occupation = banc::lireOccupation(argc, argv);
    // Another draw of the sets (`--tirage=T`): the same subjects, their textures drawn anew.
    tirageJeu = quint32(std::stoul(banc::prendreOption(argc, argv, "--tirage").value_or("0")));
    for (const auto& [cas, jeu] : {std::pair{"jeuDifficile", &jeuxDeScenes[0]}, std::pair{"jeuInedit", &jeuxDeScenes[1]}})
        for (const banc::Occupation condition : banc::conditions(occupation))
            for (const auto& [megapixels, largeur, hauteur] : {std::tuple{1, 1224, 816}, std::tuple{12, 4242, 2828}})
                banc::surCoeurs(
                    std::string("Detourer_") + cas + "_" + std::to_string(megapixels) + "Mpx/boucles:" +
                        std::to_string(condition.boucles),
                    moteur::coeursDisponibles(),
                    [=](benchmark::State& etat) { detourerJeu(etat, *jeu, megapixels, largeur, hauteur, condition); },
                    [n = jeu->nombre](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(n); });
    const int resultat = banc::executer(argc, argv);
    resumeRemplissages();
    resumeDetourage();
    resumeJeux();
    return resultat;
}
