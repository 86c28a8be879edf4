// Effect boxes and hit testing. The blur and pixelation of a whole 6000×4000
// picture (what one render prepares for all its blur and pixelate boxes),
// against two references on the same picture in the same run: OpenCV's exact
// GaussianBlur of the same deviation (target: at most 1.5× it), and OpenCV's
// box blur run three times with the very radii the engine uses (the same
// algorithm). The engine's accuracy against the exact Gaussian is reported
// as the largest and the mean difference of a channel, in levels of 255.
// Then one pointer position tested against 500 text objects (target: under
// 1 ms).
#include <QGuiApplication>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <random>

#include "Banc.h"
#include "engine/socle/Parallele.h"
#include "engine/objets/Objet.h"
#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"
#include "engine/rendu/Bornes.h"
#include "engine/rendu/Filtres.h"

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

cv::Mat matDe(const QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   std::size_t(image.bytesPerLine()));
}

cv::Mat gaussienneExacte(double sigma)
{
    cv::Mat floue;
    cv::GaussianBlur(matDe(photo()), floue, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    return floue;
}

void flou(benchmark::State& etat, double sigma)
{
    banc::FroidChaud mesure(etat);
    QImage floue;
    for (auto _ : etat)
        mesure.mesurer([&] { floue = Rendu::flouter(photo(), sigma); });
    cv::Mat ecarts;
    cv::absdiff(matDe(floue), gaussienneExacte(sigma), ecarts);
    double plusGrand = 0;
    cv::minMaxLoc(ecarts.reshape(1), nullptr, &plusGrand);
    const cv::Scalar moyennes = cv::mean(ecarts);
    etat.counters["ecartMax"] = plusGrand;
    etat.counters["ecartMoyen"] = (moyennes[0] + moyennes[1] + moyennes[2] + moyennes[3]) / 4;
}

void gaussienneOpenCV(benchmark::State& etat, double sigma)
{
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] { benchmark::DoNotOptimize(gaussienneExacte(sigma).data); });
}

void troisBoitesOpenCV(benchmark::State& etat, double sigma)
{
    const auto rayons = Rendu::rayonsBoites(sigma);
    const cv::Mat source = matDe(photo());
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] {
            cv::Mat a, b;
            const auto boite = [](const cv::Mat& de, cv::Mat& vers, int r) {
                cv::blur(de, vers, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
            };
            boite(source, a, rayons[0]);
            boite(a, b, rayons[1]);
            boite(b, a, rayons[2]);
            benchmark::DoNotOptimize(a.data);
        });
}

void pixeliser(benchmark::State& etat)
{
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] { benchmark::DoNotOptimize(Rendu::pixeliser(photo(), 14)); });
}

void touche500Textes(benchmark::State& etat)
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

}  // namespace

int main(int argc, char** argv)
{
    moteur::fixerTrancheCourte(true);  // as the programs run, before any thread starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);  // fonts for the text layout
    photo();  // made once, outside the timings
    // Up to a second or more a call on a busy machine: a fixed few calls keep
    // a warm figure beside the first, where the library would stop at one.
    const auto manuel = [](benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(3); };
    for (const int sigma : {10, 20}) {
        const auto avec = [sigma](auto cas) { return [cas, sigma](benchmark::State& etat) { cas(etat, sigma); }; };
        const std::string suffixe = "_sigma" + std::to_string(sigma) + "_6000x4000";
        banc::deuxFois("Flou" + suffixe, avec(flou), manuel);
        banc::deuxFois("GaussienneExacteOpenCV" + suffixe, avec(gaussienneOpenCV), manuel);
        banc::deuxFois("TroisBoitesOpenCV_memesRayons" + suffixe, avec(troisBoitesOpenCV), manuel);
    }
    banc::deuxFois("Pixeliser_14_6000x4000", pixeliser, manuel);
    banc::deuxFois("Touche_500Textes", touche500Textes,
                   [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond)->UseRealTime(); });
    return banc::executer(argc, argv);
}
