// A recorded-style brush stroke: 2000 points with varying pressure, width 40,
// across a 4000×3000 layer whose display tree is shown. Reports the cost of
// each added point (p50, p99, display refresh included: the tree's nodes are
// updated and its observer told), and the time until every tile is merged.
// The reference is the same path stroked once with a bare QPainter into one
// big image.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "calques/CalquePeinture.h"
#include "plateforme/FilePrincipale.h"
#include "raster/Raster.h"

using namespace moteur;

namespace {

constexpr int largeur = 4000, hauteur = 3000, nombrePoints = 2000;
constexpr double taille = 40;

struct Echantillon {
    QPointF point;
    double pression;
};

// A wavy line sweeping the layer twice, with hand-like jitter in spacing and pressure.
std::vector<Echantillon> traitEnregistre()
{
    std::mt19937 alea(42);
    std::uniform_real_distribution<double> bruit(-0.6, 0.6);
    std::vector<Echantillon> points;
    for (int i = 0; i < nombrePoints; ++i) {
        const double t = double(i) / (nombrePoints - 1);
        const double x = 100 + (largeur - 200) * (t < 0.5 ? 2 * t : 2 - 2 * t);
        const double y = 300 + (hauteur - 600) * (0.5 + 0.4 * std::sin(t * 12) + (t < 0.5 ? -0.05 : 0.05));
        const double pression = 0.55 + 0.4 * std::sin(t * 31) + 0.03 * bruit(alea);
        points.push_back({QPointF(x + bruit(alea), y + bruit(alea)), std::clamp(pression, 0.05, 1.0)});
    }
    return points;
}

double secondesDepuis(std::chrono::steady_clock::time_point debut)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

double centile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::size_t(p * double(v.size() - 1))];
}

void BM_Trait_2000points_4000x3000(benchmark::State& etat)
{
    FileManuelle file;
    installerFilePrincipale(&file);
    const auto points = traitEnregistre();
    std::vector<double> durees;
    double fonte = 0;
    for (auto _ : etat) {
        etat.PauseTiming();
        auto calque = CalquePeinture::creer(QUuid::createUuid(), largeur, hauteur);
        std::size_t sales = 0;
        calque->calque()->setObservateur([&](const std::vector<Rectangle>& r) { sales += r.size(); });
        etat.ResumeTiming();

        calque->debutTrait(points[0].point, points[0].pression, Pinceau{{0.2, 0.3, 0.8, 1}, taille, 0.8, false});
        for (std::size_t i = 1; i < points.size(); ++i) {
            const auto debut = std::chrono::steady_clock::now();
            calque->ajouterAuTrait(points[i].point, points[i].pression);
            durees.push_back(secondesDepuis(debut));
        }
        const auto debutFonte = std::chrono::steady_clock::now();
        calque->finTrait();
        file.executerTout();
        fonte += secondesDepuis(debutFonte);
        benchmark::DoNotOptimize(sales);
    }
    installerFilePrincipale(nullptr);
    etat.counters["p50_point_ms"] = centile(durees, 0.50) * 1e3;
    etat.counters["p99_point_ms"] = centile(durees, 0.99) * 1e3;
    etat.counters["fonte_ms"] = fonte / double(etat.iterations()) * 1e3;
}
BENCHMARK(BM_Trait_2000points_4000x3000)->Unit(benchmark::kMillisecond);

void BM_QPainterSeul_2000points_4000x3000(benchmark::State& etat)
{
    const auto points = traitEnregistre();
    QPainterPath chemin(points[0].point);
    for (const auto& p : points)
        chemin.lineTo(p.point);
    for (auto _ : etat) {
        etat.PauseTiming();
        QImage image = contexteBitmap(largeur, hauteur);
        etat.ResumeTiming();
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.strokePath(chemin, QPen(Qt::blue, taille, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        peintre.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QPainterSeul_2000points_4000x3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
