// Raw tile traffic of a paint layer of 4096×4096: placing an image over the
// whole layer and undoing it, and reading the layer back as one image. The
// first call on a fresh layer ("froid": every tile is copied for undo for the
// first time) is what a user feels and is reported apart from the steady state.
//
// References doing the same work on one 4096×4096 image: for placing, a copy
// of the image kept for undo in a buffer made once (as the layer reuses its
// tile buffers), the image drawn over it with QPainter, then the copy put
// back; for reading, one copy of the image into fresh memory (as the layer's
// image is). A plain memcpy of the same bytes gives the memory bandwidth.
#include <QPainter>
#include <cstring>
#include <utility>
#include <vector>

#include "Banc.h"
#include "engine/socle/Parallele.h"
#include "engine/calques/CalquePeinture.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

constexpr int cote = 4096;
constexpr std::int64_t octets = std::int64_t(cote) * cote * 4;

QImage imagePleine()
{
    QImage image = contexteBitmap(cote, cote);
    Peintre p(image);
    p.remplirRect(Rectangle(0, 0, cote, cote), QColor(200, 30, 60, 180));
    return image;
}

void poserRestaurer(benchmark::State& etat)
{
    auto calque = CalquePeinture::creer(QUuid::createUuid(), cote, cote);
    const QImage image = imagePleine();
    banc::FroidChaud mesure(etat);
    for (auto _ : etat) {
        mesure.mesurer([&] {
            auto retouche = calque->poser(image, Rectangle(0, 0, cote, cote), ModeFusion::normal);
            benchmark::DoNotOptimize(calque->restaurer(*retouche));
        });
    }
    etat.SetBytesProcessed(etat.iterations() * octets);
}

void referencePoserRestaurer(benchmark::State& etat)
{
    QImage cible = contexteBitmap(cote, cote);
    cible.fill(0);
    // The copy kept for undo goes into a buffer made once, as the layer's
    // come from its reserve: fresh on the first call, warm afterwards.
    QImage avant = contexteBitmap(cote, cote);
    const QImage image = imagePleine();
    banc::FroidChaud mesure(etat);
    for (auto _ : etat) {
        mesure.mesurer([&] {
            std::memcpy(avant.bits(), cible.constBits(), std::size_t(octets));
            {
                QPainter peintre(&cible);
                peintre.drawImage(0, 0, image);
            }
            std::swap(cible, avant);  // undone
        });
    }
    etat.SetBytesProcessed(etat.iterations() * octets);
}

void image(benchmark::State& etat)
{
    auto calque = CalquePeinture::creer(QUuid::createUuid(), cote, cote, imagePleine());
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] { benchmark::DoNotOptimize(calque->image()); });
    etat.SetBytesProcessed(etat.iterations() * octets);
}

void referenceImage(benchmark::State& etat)
{
    const QImage source = imagePleine();
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] { benchmark::DoNotOptimize(source.copy()); });
    etat.SetBytesProcessed(etat.iterations() * octets);
}

void copieSimple(benchmark::State& etat)
{
    std::vector<unsigned char> source(std::size_t(octets), 7), cible(source.size());
    for (auto _ : etat) {
        std::memcpy(cible.data(), source.data(), source.size());
        benchmark::DoNotOptimize(cible.data());
    }
    etat.SetBytesProcessed(etat.iterations() * octets);
}

}  // namespace

int main(int argc, char** argv)
{
    moteur::fixerTrancheCourte(true);  // as the programs run, before any thread starts
    const auto manuel = [](benchmark::internal::Benchmark* b) { b->UseManualTime(); };
    banc::deuxFois("PoserRestaurer_4096", poserRestaurer, manuel);
    banc::deuxFois("ReferenceQPainter_CopieDessinRetour_4096", referencePoserRestaurer, manuel);
    banc::deuxFois("Image_4096", image, manuel);
    banc::deuxFois("ReferenceQImageCopie_4096", referenceImage, manuel);
    banc::deuxFois("memcpy_4096", copieSimple);
    return banc::executer(argc, argv);
}
