// A recorded-style brush stroke: 2000 points with varying pressure, width 40
// at full pressure, opacity 0.8, across a 4000×3000 layer whose display tree
// is shown. Reports the cost of each added point (p50, p99, display refresh
// included: the tree's nodes are updated and its observer told), the time
// until every tile is merged, and the whole stroke, first call ("froid", on
// fresh tiles) apart from the steady state. The same stroke with the eraser
// shows what each segment costs when it writes into the tiles themselves.
//
// The reference does the same work with a bare QPainter: the same 1999
// segments (curves through the midpoints, each with its own pressure-varying
// width, round caps and joins) stroked opaque into one full-size transparent
// buffer, then that buffer drawn once at the stroke's opacity over the layer
// image (target: the engine below that). The ratio of the two, wall and CPU
// time, is printed at the end for each core count.
//
// Memory: 20 strokes on a 6000×4000 photo layer, each stroke's undo record
// kept as the history keeps it. Reports the bytes the records hold beside
// the bytes of the tiles whose pixels each stroke changed (target: no more),
// and the peak rise of the process's resident memory over the 20 strokes.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "Banc.h"
#include "Photo.h"
#include "engine/calques/CalquePeinture.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

constexpr int largeur = 4000, hauteur = 3000, nombrePoints = 2000;
constexpr double taille = 40, opacite = 0.8;
const Teinte couleur{0.2, 0.3, 0.8, 1};

struct Echantillon {
    QPointF point;
    double pression;
};

// A wavy line sweeping a layer of these sides twice, with hand-like jitter in
// spacing and pressure; `phase` moves the wave.
std::vector<Echantillon> traitEnregistre(int largeur = ::largeur, int hauteur = ::hauteur, double phase = 0)
{
    std::mt19937 alea(42);
    std::uniform_real_distribution<double> bruit(-0.6, 0.6);
    std::vector<Echantillon> points;
    for (int i = 0; i < nombrePoints; ++i) {
        const double t = double(i) / (nombrePoints - 1);
        const double x = 100 + (largeur - 200) * (t < 0.5 ? 2 * t : 2 - 2 * t);
        const double y = 300 + (hauteur - 600) * (0.5 + 0.4 * std::sin(t * 12 + phase) + (t < 0.5 ? -0.05 : 0.05));
        const double pression = 0.55 + 0.4 * std::sin(t * 31) + 0.03 * bruit(alea);
        points.push_back({QPointF(x + bruit(alea), y + bruit(alea)), std::clamp(pression, 0.05, 1.0)});
    }
    return points;
}

// Warm wall and CPU milliseconds of the stroke and of its reference, by case
// and core count, for the ratios printed at the end.
struct Chaud {
    banc::Mesure mur, cpu;
};
std::map<std::pair<std::string, int>, Chaud> chauds;

void noterChaud(const benchmark::State& etat, const std::string& cas)
{
    chauds[{cas, banc::coeursDuCas(etat)}] = {banc::compteur(etat.counters, "chaud_ms"),
                                             banc::compteur(etat.counters, "cpu_chaud_ms")};
}

// The stroke beside its reference on each core count, from this run's figures.
void resume()
{
    for (const auto& [cle, trait] : chauds) {
        const auto reference = chauds.find({"reference", cle.second});
        if (cle.first != "trait" || reference == chauds.end())
            continue;
        const Chaud& ref = reference->second;
        std::printf("2000-point stroke on %d cores, warm: engine %s (CPU %s), QPainter reference %s (CPU %s): "
                    "ratio %s, CPU %s (target: below 1); load %s\n",
                    cle.second, banc::ecrire(trait.mur, 2, "ms").c_str(), banc::ecrire(trait.cpu, 2, "ms").c_str(),
                    banc::ecrire(ref.mur, 2, "ms").c_str(), banc::ecrire(ref.cpu, 2, "ms").c_str(),
                    banc::ecrire(banc::rapport(trait.mur, ref.mur), 2).c_str(),
                    banc::ecrire(banc::rapport(trait.cpu, ref.cpu), 2).c_str(), banc::ecrire(banc::charge(), 1).c_str());
    }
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

void trait(benchmark::State& etat, bool gomme)
{
    FileManuelle file;
    installerFilePrincipale(&file);
    const auto points = traitEnregistre();
    std::vector<double> durees;
    double fonte = 0;
    {
        banc::FroidChaud mesure(etat);
        for (auto _ : etat) {
            auto calque = CalquePeinture::creer(QUuid::createUuid(), largeur, hauteur);
            std::size_t sales = 0;
            calque->calque()->setObservateur([&](const std::vector<Rectangle>& r) { sales += r.size(); });
            mesure.mesurer([&] {
                calque->debutTrait(points[0].point, points[0].pression, Pinceau{couleur, taille, opacite, gomme});
                for (std::size_t i = 1; i < points.size(); ++i) {
                    const auto debut = std::chrono::steady_clock::now();
                    calque->ajouterAuTrait(points[i].point, points[i].pression);
                    durees.push_back(secondesDepuis(debut));
                }
                const auto debutFonte = std::chrono::steady_clock::now();
                calque->finTrait();
                file.executerTout();
                fonte += secondesDepuis(debutFonte);
            });
            benchmark::DoNotOptimize(sales);
        }
    }  // the counters are set here
    if (!gomme)
        noterChaud(etat, "trait");
    installerFilePrincipale(nullptr);
    etat.counters["p50_point_ms"] = centile(durees, 0.50) * 1e3;
    etat.counters["p99_point_ms"] = centile(durees, 0.99) * 1e3;
    etat.counters["fonte_ms"] = fonte / double(etat.iterations()) * 1e3;
}

// The stroke's segments as the layer paints them: a dot at the first point,
// then curves between successive midpoints, the last one to the last point.
struct Segment {
    QPainterPath chemin;
    double largeur;
};

std::vector<Segment> segments(const std::vector<Echantillon>& points)
{
    std::vector<Segment> resultat;
    QPointF bout = points[0].point;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF milieu = (points[i - 1].point + points[i].point) / 2;
        QPainterPath chemin(bout);
        if (i == 1)
            chemin.lineTo(milieu);
        else
            chemin.quadTo(points[i - 1].point, milieu);
        resultat.push_back({chemin, std::max(1.0, (points[i].pression + points[i - 1].pression) * taille * 0.5)});
        bout = milieu;
    }
    QPainterPath fin(bout);
    fin.lineTo(points.back().point);
    resultat.push_back({fin, std::max(1.0, taille * points.back().pression)});
    return resultat;
}

void reference(benchmark::State& etat)
{
    const auto points = traitEnregistre();
    const auto morceaux = segments(points);
    const QColor opaque = couleur.versQColor();
    // Its buffers are made once and cleared outside the timing, as the
    // layer's tiles come warm from their reserve: both sides then time the
    // drawing, not the first touch of fresh memory.
    QImage image = contexteBitmap(largeur, hauteur);
    QImage tampon = contexteBitmap(largeur, hauteur);
    {
        banc::FroidChaud mesure(etat);
        for (auto _ : etat) {
            image.fill(0);
            tampon.fill(0);
            mesure.mesurer([&] {
                QPainter peintre(&tampon);
                peintre.setRenderHint(QPainter::Antialiasing);
                peintre.setPen(Qt::NoPen);
                peintre.setBrush(opaque);
                const double w = std::max(1.0, taille * points[0].pression);
                peintre.drawEllipse(points[0].point, w / 2, w / 2);
                peintre.setBrush(Qt::NoBrush);
                for (const Segment& s : morceaux) {
                    peintre.setPen(QPen(opaque, s.largeur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                    peintre.drawPath(s.chemin);
                }
                peintre.end();
                QPainter fusion(&image);
                fusion.setOpacity(opacite);
                fusion.drawImage(0, 0, tampon);
            });
            benchmark::DoNotOptimize(image.constBits());
        }
    }  // the counters are set here
    noterChaud(etat, "reference");
    etat.counters["segments"] = double(morceaux.size());
}

// The bytes of distinct pixel buffers among `images`.
std::int64_t octetsDistincts(const std::vector<QImage>& images)
{
    std::set<const uchar*> vus;
    std::int64_t octets = 0;
    for (const QImage& image : images)
        if (vus.insert(image.constBits()).second)
            octets += image.sizeInBytes();
    return octets;
}

// The bytes of the layer's tiles whose pixels differ from `avant`.
std::int64_t octetsChanges(const CalquePeinture& calque, const std::vector<QImage>& avant)
{
    std::int64_t octets = 0;
    for (std::size_t i = 0; i < avant.size(); ++i) {
        const QImage& maintenant = calque.tuiles()[i].ctx;
        if (maintenant.constBits() != avant[i].constBits() &&
            std::memcmp(maintenant.constBits(), avant[i].constBits(), std::size_t(maintenant.sizeInBytes())) != 0)
            octets += maintenant.sizeInBytes();
    }
    return octets;
}

// 20 strokes, each one point in `pas` of the recorded ones: 1 as a tablet
// gives them, 20 as a fast hand at a small zoom does (long segments).
void memoireAnnulation(benchmark::State& etat, std::size_t pas)
{
    constexpr int L = 6000, H = 4000, traits = 20;
    FileManuelle file;
    installerFilePrincipale(&file);
    const QImage photo = banc::photo(L, H);
    double historique = 0, changees = 0, resident = 0;
    for (auto _ : etat) {
        auto calque = CalquePeinture::creer(QUuid::createUuid(), L, H, photo);
        calque->calque();  // shown, as in a window
        std::vector<RetouchePtr> enregistrements;
        std::int64_t octetsTouches = 0;
        const auto pic = banc::picPendant([&] {
            for (int n = 0; n < traits; ++n) {
                std::vector<QImage> avant;
                for (const Tuile& tuile : calque->tuiles())
                    avant.push_back(tuile.ctx);
                const auto points = traitEnregistre(L, H, n * 0.7);
                calque->debutTrait(points[0].point, points[0].pression, Pinceau{couleur, taille, opacite, false});
                for (std::size_t i = pas; i < points.size(); i += pas)
                    calque->ajouterAuTrait(points[i].point, points[i].pression);
                enregistrements.push_back(calque->finTrait());
                file.executerTout();
                octetsTouches += octetsChanges(*calque, avant);
            }
        });
        std::vector<QImage> gardees;
        for (const RetouchePtr& retouche : enregistrements)
            for (const auto& [index, image] : retouche->images())
                gardees.push_back(image);
        historique = double(octetsDistincts(gardees));
        changees = double(octetsTouches);
        resident = double(pic);
    }
    installerFilePrincipale(nullptr);
    etat.counters["historique_Mo"] = historique / 1e6;
    etat.counters["tuiles_changees_Mo"] = changees / 1e6;
    etat.counters["rapport_historique"] = historique / changees;
    etat.counters["pic_resident_Mo"] = resident / 1e6;
    std::printf("%d strokes (one recorded point in %zu) on a %d×%d photo layer: undo history %.1f MB for %.1f MB of "
                "tiles changed (%.3f×; target: at most 1×); resident memory rose %.1f MB at its peak\n",
                traits, pas, L, H, historique / 1e6, changees / 1e6, historique / changees, resident / 1e6);
}

}  // namespace

int main(int argc, char** argv)
{
    moteur::fixerTrancheCourte(true);  // as the programs run, before any thread starts
    const auto reglage = [](benchmark::internal::Benchmark* b) { b->UseManualTime(); };
    banc::deuxFois("Trait_2000points_4000x3000", [](benchmark::State& etat) { trait(etat, false); }, reglage);
    banc::deuxFois("Gomme_2000points_4000x3000", [](benchmark::State& etat) { trait(etat, true); }, reglage);
    banc::deuxFois("ReferenceQPainter_memesSegments_4000x3000", reference, reglage);
    const auto unefois = [](benchmark::internal::Benchmark* b) { b->Iterations(1); };
    for (const std::size_t pas : {1, 20})
        banc::surCoeurs("MemoireAnnulation_20traits_1point_sur_" + std::to_string(pas) + "_6000x4000",
                        moteur::coeursDisponibles(),
                        [pas](benchmark::State& etat) { memoireAnnulation(etat, pas); }, unefois);
    const int resultat = banc::executer(argc, argv);
    resume();
    return resultat;
}
