// Effect boxes and hit testing. The blur and pixelation of a whole 6000×4000
// picture (what one render prepares for all its blur and pixelate boxes), with
// OpenCV's GaussianBlur on the same picture in the same run as the reference:
// the ratio of the two is the figure that matters (target: 1.5 at most). Then
// one pointer position tested against 500 text objects (target: under 1 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <opencv2/imgproc.hpp>
#include <random>

#include "objets/Objet.h"
#include "plateforme/Peintre.h"
#include "raster/Raster.h"
#include "rendu/Bornes.h"
#include "rendu/Filtres.h"

using namespace moteur;

namespace {

constexpr int largeur = 6000, hauteur = 4000;

// A photo-like picture with a fixed seed: smooth gradients and noise.
const QImage& photo()
{
    static const QImage image = [] {
        QImage p = contexteBitmap(largeur, hauteur);
        std::mt19937 alea(42);
        std::uniform_int_distribution<int> bruit(0, 40);
        for (int y = 0; y < hauteur; ++y)
            for (int x = 0; x < largeur; ++x)
                ecrirePixel(p, x, y, {std::uint8_t(x * 200 / largeur + bruit(alea)),
                                      std::uint8_t(y * 200 / hauteur + bruit(alea)), std::uint8_t(bruit(alea) * 4), 255});
        return p;
    }();
    return image;
}

void BM_Flou_6000x4000(benchmark::State& etat)
{
    const double rayon = double(etat.range(0));
    for (auto _ : etat)
        benchmark::DoNotOptimize(Rendu::flouter(photo(), rayon));
}
BENCHMARK(BM_Flou_6000x4000)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlouOpenCV_6000x4000(benchmark::State& etat)
{
    const double sigma = double(etat.range(0));
    const QImage& image = photo();
    const cv::Mat source(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                         std::size_t(image.bytesPerLine()));
    for (auto _ : etat) {
        cv::Mat floue;
        cv::GaussianBlur(source, floue, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(floue.data);
    }
}
BENCHMARK(BM_FlouOpenCV_6000x4000)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pixeliser_6000x4000_14(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(Rendu::pixeliser(photo(), 14));
}
BENCHMARK(BM_Pixeliser_6000x4000_14)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Touche_500Textes(benchmark::State& etat)
{
    std::vector<Objet> textes;
    std::mt19937 alea(7);
    std::uniform_real_distribution<double> position(0, 3000);
    for (int i = 0; i < 500; ++i) {
        Objet t = Objet::creer(Genre::texte, {position(alea), position(alea)}, {}, Teinte::noir(), 1, 24);
        t.texte = QStringLiteral("Note numéro %1\nsur deux lignes").arg(i);
        t.police = toutesLesPolices[std::size_t(i) % toutesLesPolices.size()];
        textes.push_back(t);
    }
    const QPointF pointeur(1500, 1500);
    for (auto _ : etat) {
        int touches = 0;
        for (const Objet& t : textes)
            touches += Rendu::touche(t, pointeur, 4);
        benchmark::DoNotOptimize(touches);
    }
}
BENCHMARK(BM_Touche_500Textes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);  // fonts for the text layout
    photo();  // made once, outside the timings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
