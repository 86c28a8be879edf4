// The canvas on a 6000 by 4000 drawing with 3 paint layers and 200 objects:
// re-rasterising the view after a zoom change (the object layers' sharpness
// pass and the whole visible area painted again), at fit and at 100 %; and one
// repaint of a 256 by 256 dirty rectangle at 100 % against a bare QPainter
// blit of the same rectangle. Targets: under 50 ms, and at most 3 times.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>

#include "modele/Pravik.h"
#include "outils/Atelier.h"
#include "raster/Raster.h"
#include "style/Velmora.h"
#include "toile/DefilementToile.h"
#include "toile/VueToile.h"

namespace {

using moteur::Genre;

// One canvas for all the benchmarks, shown in a 1600 by 1000 window.
struct Scene {
    Scene() : pravik(6000, 4000, moteur::Fond::blanc, 1)
    {
        QRandomGenerator hasard(2026);
        for (int c = 0; c < 3; ++c) {
            auto calque = moteur::CalquePeinture::creer(QUuid::createUuid(), 6000, 4000);
            QImage image = moteur::contexteBitmap(6000, 4000);
            {
                moteur::Peintre p(image);
                for (int i = 0; i < 20; ++i) {
                    const double x = hasard.bounded(6000), y = hasard.bounded(4000), r = 100 + hasard.bounded(700);
                    p.remplirEllipse(moteur::Rectangle(x - r, y - r, 2 * r, 2 * r),
                                     QColor::fromHsv(hasard.bounded(360), 200, 230, 200));
                }
            }
            calque->poser(image, moteur::Rectangle(0, 0, 6000, 4000), moteur::ModeFusion::normal);
            pravik.elements.emplace_back(calque);
        }
        const Genre genres[] = {Genre::fleche, Genre::cadre, Genre::ellipse, Genre::ligne, Genre::surligneur};
        for (int i = 0; i < 200; ++i) {
            const QPointF a(hasard.bounded(5600), hasard.bounded(3600));
            const QPointF b = a + QPointF(40 + hasard.bounded(360), 30 + hasard.bounded(300));
            auto objet = moteur::Objet::creer(genres[i % 5], a, b, moteur::Teinte::noir(), 4 + hasard.bounded(16), 32);
            objet.plein = i % 7 == 0;
            pravik.elements.emplace_back(objet);
        }
        toile = new pravik::VueToile(pravik, atelier);
        defilement = std::make_unique<pravik::DefilementToile>(*toile, Velmora::nuage());
        defilement->resize(1600, 1000);
        defilement->show();
        QApplication::processEvents();
        ajuste = defilement->grossissement();
        // A node of 256 by 256 points whose visibility dirties exactly that area.
        marque = moteur::Couche::creer();
        toile->apercu()->ajouter(marque);
    }

    // Zooms to `z` and back to the view at `z` re-rasterised and painted whole.
    void zoomer(double z)
    {
        defilement->zoomer(z, false, true);
        toile->ajusterNettete();
        benchmark::DoNotOptimize(toile->grab());
    }

    moteur::Pravik pravik;
    pravik::Atelier atelier;
    pravik::VueToile* toile = nullptr;  // owned by the scroll view
    std::unique_ptr<pravik::DefilementToile> defilement;
    std::shared_ptr<moteur::Couche> marque;
    double ajuste = 1;
};

Scene& scene()
{
    static Scene s;
    return s;
}

// Each iteration changes the zoom (alternating with a nearby one, so that
// every pass has work to do) and paints the whole view again.
void reRasteriser(benchmark::State& etat, double zoom)
{
    Scene& s = scene();
    bool proche = false;
    for (auto _ : etat) {
        s.zoomer(proche ? zoom * 1.25 : zoom);
        proche = !proche;
    }
}

void BM_ReRasterisation_6000x4000_200objets_Ajuste(benchmark::State& etat)
{
    reRasteriser(etat, scene().ajuste);
}
BENCHMARK(BM_ReRasterisation_6000x4000_200objets_Ajuste)->Unit(benchmark::kMillisecond);

void BM_ReRasterisation_6000x4000_200objets_100(benchmark::State& etat) { reRasteriser(etat, 1); }
BENCHMARK(BM_ReRasterisation_6000x4000_200objets_100)->Unit(benchmark::kMillisecond);

// One dirty 256 by 256 rectangle in the middle of the view at 100 %,
// rendered into the display image and shown.
void BM_Repeinte256_100(benchmark::State& etat)
{
    Scene& s = scene();
    s.defilement->zoomer(1, false, true);
    s.toile->ajusterNettete();
    const QPointF centre = s.defilement->visible().center();
    s.marque->setCadre(moteur::Rectangle(centre.x() - 128, centre.y() - 128, 256, 256));
    const QRect zone = s.toile->versEcran().mapRect(QRectF(centre.x() - 128, centre.y() - 128, 256, 256)).toRect();
    benchmark::DoNotOptimize(s.toile->grab());
    for (auto _ : etat) {
        s.marque->setCachee(!s.marque->cachee());
        s.toile->repaint(zone);
    }
}
BENCHMARK(BM_Repeinte256_100)->Unit(benchmark::kMicrosecond);

// The bare blit: one 256 by 256 image drawn by QPainter onto the window.
void BM_CopieNue256(benchmark::State& etat)
{
    Scene& s = scene();
    QImage source = moteur::contexteBitmap(256, 256);
    source.fill(QColor(120, 200, 90));
    const QRect zone(s.toile->width() / 2 - 128, s.toile->height() / 2 - 128, 256, 256);
    struct Copie : QWidget {
        QImage image;
        QRect zone;
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.drawImage(zone.topLeft(), image);
        }
    } copie;
    copie.image = source;
    copie.zone = zone;
    copie.resize(s.toile->size());
    copie.show();
    QApplication::processEvents();
    for (auto _ : etat)
        copie.repaint(zone);
}
BENCHMARK(BM_CopieNue256)->Unit(benchmark::kMicrosecond);

// Prints the figures the targets speak of once the runs are done.
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const std::string nom = run.benchmark_name();
            const double us = run.GetAdjustedRealTime() *
                              (run.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
            if (nom.find("Repeinte256") != std::string::npos)
                repeinte_ = us;
            else if (nom.find("CopieNue256") != std::string::npos)
                copie_ = us;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (repeinte_ > 0 && copie_ > 0)
            std::printf("Repaint of 256x256 at 100 %%: %.1f us, bare blit %.1f us, ratio %.2f (target <= 3)\n",
                        repeinte_, copie_, repeinte_ / copie_);
    }

private:
    double repeinte_ = 0;
    double copie_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}
