// Saving and opening a drawing of three 6000×4000 layers, against encoding
// the same pixels as one PNG with a plain single-threaded QImageWriter in the
// same run (target: save and open each at most half of it); flattening a
// 6000×4000 drawing with 3 layers, 30 objects and 2 blur boxes (target: under
// 100 ms).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <random>

#include "modele/Pravik.h"
#include "raster/Raster.h"

using namespace moteur;

namespace {

constexpr int largeur = 6000, hauteur = 4000;

// A layer like a real painting: large smooth areas, strokes, some noise, and
// transparent regions.
QImage couche(unsigned graine)
{
    std::mt19937 alea(graine);
    QImage image = contexteBitmap(largeur, hauteur);
    Peintre p(image);
    for (int i = 0; i < 40; ++i) {
        const QColor c(int(alea() % 256), int(alea() % 256), int(alea() % 256), 120 + int(alea() % 136));
        p.remplirEllipse(Rectangle(alea() % largeur, alea() % hauteur, 200 + alea() % 1500, 200 + alea() % 1500), c);
    }
    return image;
}

std::unique_ptr<Pravik> dessin()
{
    auto d = std::make_unique<Pravik>(largeur, hauteur, Fond::blanc, 1);
    for (unsigned i = 0; i < 3; ++i)
        d->elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), largeur, hauteur, couche(i)));
    std::mt19937 alea(5);
    const Genre genres[] = {Genre::fleche, Genre::cadre, Genre::texte, Genre::ellipse, Genre::ligne, Genre::numero};
    for (int i = 0; i < 30; ++i) {
        const QPointF a(alea() % largeur, alea() % hauteur);
        Objet o = Objet::creer(genres[i % 6], a, a + QPointF(300, 200), Teinte::rouge(), 6, 48);
        o.texte = "Annotation";
        o.numero = i;
        d->elements.emplace_back(o);
    }
    for (int i = 0; i < 2; ++i)
        d->elements.emplace_back(Objet::creer(Genre::flou, {1000.0 + i * 2000, 1000}, {2400.0 + i * 2000, 1800},
                                              Teinte::noir(), 0, 0));
    return d;
}

void BM_Reference_PNG_QImageWriter_3x6000x4000(benchmark::State& etat)
{
    const QImage images[] = {couche(0), couche(1), couche(2)};
    for (auto _ : etat) {
        for (const QImage& image : images) {
            QBuffer tampon;
            tampon.open(QIODevice::WriteOnly);
            QImageWriter(&tampon, "png").write(image);
            benchmark::DoNotOptimize(tampon.data().size());
        }
    }
}
BENCHMARK(BM_Reference_PNG_QImageWriter_3x6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Enregistrer_3x6000x4000(benchmark::State& etat)
{
    const auto d = dessin();
    for (auto _ : etat)
        benchmark::DoNotOptimize(Pravik::paquet(d->instantane()));
}
BENCHMARK(BM_Enregistrer_3x6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ouvrir_3x6000x4000(benchmark::State& etat)
{
    const auto paquet = Pravik::paquet(dessin()->instantane());
    for (auto _ : etat)
        benchmark::DoNotOptimize(Pravik::lire(*paquet));
}
BENCHMARK(BM_Ouvrir_3x6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Aplatir_6000x4000_3calques_30objets_2flous(benchmark::State& etat)
{
    const auto d = dessin();
    for (auto _ : etat)
        benchmark::DoNotOptimize(d->aplatir());
}
BENCHMARK(BM_Aplatir_6000x4000_3calques_30objets_2flous)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Text objects need the application's fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
